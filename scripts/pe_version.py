#!/usr/bin/env python3
"""The version resource of a Windows library, read from the file itself.

    pe_version.py DLL                  prints every field, one "NAME=VALUE" a line
    pe_version.py DLL NAME=VALUE...    checks those fields; exit status 1 naming
                                       each one that differs or is missing

The fields are the fixed part's numbers (FILEVERSION, PRODUCTVERSION, as
"2.1.0.0") and the strings of every string table (FileVersion, ProductName,
...). It reads the PE headers, the resource tree (type 16, the first name, the
first language) and the resource's nested blocks, so that it needs nothing of
Windows and checks what any reader of the file sees.
"""
import struct
import sys

RT_VERSION = 16
FIXED_SIGNATURE = 0xFEEF04BD


class FormatError(Exception):
    pass


def u16(data, offset):
    return struct.unpack_from("<H", data, offset)[0]


def u32(data, offset):
    return struct.unpack_from("<I", data, offset)[0]


def sections(data):
    pe = u32(data, 0x3C)
    if data[pe:pe + 4] != b"PE\0\0":
        raise FormatError("not a PE file")
    count = u16(data, pe + 6)
    optional = pe + 24
    magic = u16(data, optional)
    if magic not in (0x10B, 0x20B):
        raise FormatError("unknown optional header 0x%x" % magic)
    directories = optional + (96 if magic == 0x10B else 112)
    resource_rva = u32(data, directories + 2 * 8)
    table = optional + u16(data, pe + 20)
    found = []
    for i in range(count):
        s = table + 40 * i
        found.append((u32(data, s + 12), max(u32(data, s + 8), u32(data, s + 16)), u32(data, s + 20)))
    return resource_rva, found


def file_offset(rva, found):
    for address, size, raw in found:
        if address <= rva < address + size:
            return raw + rva - address
    raise FormatError("address 0x%x lies in no section" % rva)


def version_block(data):
    """The bytes of the first version resource."""
    resource_rva, found = sections(data)
    if resource_rva == 0:
        raise FormatError("no resources")
    root = file_offset(resource_rva, found)

    def entries(directory):
        named, numbered = u16(data, directory + 12), u16(data, directory + 14)
        for i in range(named + numbered):
            e = directory + 16 + 8 * i
            yield u32(data, e), u32(data, e + 4)

    node = None
    for ident, target in entries(root):
        if ident == RT_VERSION and target & 0x80000000:
            node = root + (target & 0x7FFFFFFF)
    if node is None:
        raise FormatError("no version resource")
    for _ in range(2):   # the first name, then its first language
        first = next(entries(node), None)
        if first is None:
            raise FormatError("an empty level in the version resource")
        target = first[1]
        node = root + (target & 0x7FFFFFFF)
        if not target & 0x80000000:
            break
    rva, size = u32(data, node), u32(data, node + 4)
    start = file_offset(rva, found)
    return data[start:start + size]


def parse(block, offset=0):
    """One block: (key, value bytes, text?, children), from its header on."""
    length, value_length, kind = struct.unpack_from("<HHH", block, offset)
    if length == 0 or offset + length > len(block):
        raise FormatError("a block of length %d at %d" % (length, offset))
    end = offset + length
    p = offset + 6
    key_end = p
    while block[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = block[p:key_end].decode("utf-16-le")
    p = (key_end + 2 + 3) & ~3
    value_bytes = value_length * 2 if kind == 1 else value_length
    value = block[p:p + value_bytes]
    p = (p + value_bytes + 3) & ~3
    children = []
    while p < end:
        child = parse(block, p)
        children.append(child[:4])
        p = (p + child[4] + 3) & ~3
    return key, value, kind == 1, children, length


def fields(path):
    with open(path, "rb") as f:
        data = f.read()
    key, value, _, children, _ = parse(version_block(data))
    if key != "VS_VERSION_INFO":
        raise FormatError("the version resource is keyed %r" % key)
    result = {}
    if len(value) >= 52 and u32(value, 0) == FIXED_SIGNATURE:
        for name, at in (("FILEVERSION", 8), ("PRODUCTVERSION", 16)):
            high, low = u32(value, at), u32(value, at + 4)
            result[name] = "%d.%d.%d.%d" % (high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF)
    for child_key, _, _, tables in children:
        if child_key != "StringFileInfo":
            continue
        for _, _, _, strings in tables:
            for name, text, _, _ in strings:
                result[name] = text.decode("utf-16-le").rstrip("\0")
    return result


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        found = fields(argv[1])
    except (FormatError, struct.error, OSError) as e:
        print("%s: %s" % (argv[1], e), file=sys.stderr)
        return 1
    if len(argv) == 2:
        for name in sorted(found):
            print("%s=%s" % (name, found[name]))
        return 0
    failed = 0
    for expected in argv[2:]:
        name, _, value = expected.partition("=")
        if name not in found:
            print("%s: no %s" % (argv[1], name), file=sys.stderr)
            failed = 1
        elif found[name] != value:
            print("%s: %s is %r, not %r" % (argv[1], name, found[name], value), file=sys.stderr)
            failed = 1
    return failed


if __name__ == "__main__":
    sys.exit(main(sys.argv))
