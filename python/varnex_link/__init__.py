"""Client of the Varnex live link: the variables of a running simulation, read, edited and watched.

    from varnex_link import Link
    link = Link(port=8087)
    link.get("GL-01", "FlightSummary", "Speed")["value"]
"""

from .client import (DEFAULT_PORT, TOKEN_ENV, TOKEN_FILE, Link, LinkError, from_wire, guess_type, name_bytes,
                     name_text, read_token, to_wire)

__all__ = ["DEFAULT_PORT", "TOKEN_ENV", "TOKEN_FILE", "Link", "LinkError", "from_wire", "guess_type", "name_bytes",
           "name_text", "read_token", "to_wire"]
__version__ = "1.0.0"
