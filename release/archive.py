#!/usr/bin/env python3
"""Archives of a folder whose bytes depend on its files' contents only.

    archive.py zip OUT.zip DIR           the entries of DIR, at the archive's top
    archive.py tar OUT.tar.gz DIR TOP    the entries of DIR under the folder TOP/

Every entry has the time SOURCE_DATE_EPOCH (1980 at the earliest, which is
where a zip's times begin), no owner, and the permissions 0755 (folders, and
files executable by their owner) or 0644; the entries are sorted, each folder
before what it holds; the gzip header carries neither a name nor a time of its
own. So two folders with the same files give the same archive, wherever and
whenever they were made.
"""
import gzip
import io
import os
import stat
import sys
import tarfile
import time
import zipfile

ZIP_EPOCH = 315532800  # 1980-01-01 00:00:00 UTC


def entries(root):
    """(relative path, absolute path) of every folder, file and link, parents first."""
    found = []
    for here, folders, files in os.walk(root):
        for name in folders + files:
            path = os.path.join(here, name)
            found.append((os.path.relpath(path, root).replace(os.sep, "/"), path))
    found.sort(key=lambda entry: entry[0].split("/"))
    return found


def mode_of(path):
    st = os.lstat(path)
    if stat.S_ISDIR(st.st_mode) or st.st_mode & stat.S_IXUSR:
        return 0o755
    return 0o644


def write_zip(out, root, epoch):
    stamp = time.gmtime(max(epoch, ZIP_EPOCH))[:6]
    with zipfile.ZipFile(out, "w") as archive:
        for name, path in entries(root):
            if os.path.islink(path):
                raise SystemExit("archive.py: %s is a link, which a zip does not keep" % path)
            folder = os.path.isdir(path)
            info = zipfile.ZipInfo(name + "/" if folder else name, date_time=stamp)
            info.create_system = 3   # Unix, so that the permissions below are read
            info.external_attr = ((stat.S_IFDIR if folder else stat.S_IFREG) | mode_of(path)) << 16
            if folder:
                info.external_attr |= 0x10   # the MS-DOS folder flag
                archive.writestr(info, b"")
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(path, "rb") as f:
                    archive.writestr(info, f.read(), compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)


def write_tar(out, root, top, epoch):
    raw = io.BytesIO()
    with tarfile.open(fileobj=raw, mode="w", format=tarfile.GNU_FORMAT) as archive:
        def add(name, path):
            info = archive.gettarinfo(path, arcname=name)
            info.mtime = epoch
            info.uid = info.gid = 0
            info.uname = info.gname = ""
            info.mode = mode_of(path) if not info.issym() else 0o777
            if info.isfile():
                with open(path, "rb") as f:
                    archive.addfile(info, f)
            else:
                archive.addfile(info)
        add(top, root)
        for name, path in entries(root):
            add(top + "/" + name, path)
    with open(out, "wb") as f:
        with gzip.GzipFile(filename="", mode="wb", fileobj=f, mtime=0, compresslevel=9) as z:
            z.write(raw.getvalue())


def main(argv):
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    if len(argv) == 4 and argv[1] == "zip":
        write_zip(argv[2], argv[3], epoch)
    elif len(argv) == 5 and argv[1] == "tar":
        write_tar(argv[2], argv[3], argv[4], epoch)
    else:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
