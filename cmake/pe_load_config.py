#!/usr/bin/env python3
"""Points a PE image's load-configuration directory at its _load_config_used.

GNU ld (binutils 2.40) links the structure but leaves the directory entry
empty; Microsoft's linker and lld fill it from that symbol. This does the
same after the link: the entry's address is the symbol's, its size the
structure's first word, as those linkers set them.

    pe_load_config.py IMAGE NM

NM is the target's nm, which gives the symbol's address from the image's
symbol table (so this runs before the image is stripped).
"""
import struct
import subprocess
import sys

LOAD_CONFIG = 10  # IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG


def symbol_address(path, nm):
    out = subprocess.run([nm, path], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[2] in ("__load_config_used", "_load_config_used"):
            return int(fields[0], 16)
    sys.exit(f"{path}: no _load_config_used symbol")


def main(path, nm):
    address = symbol_address(path, nm)
    with open(path, "r+b") as f:
        image = bytearray(f.read())
        pe = struct.unpack_from("<I", image, 0x3C)[0]
        if image[pe:pe + 4] != b"PE\0\0":
            sys.exit(f"{path}: not a PE image")
        sections = struct.unpack_from("<H", image, pe + 6)[0]
        optional_size = struct.unpack_from("<H", image, pe + 20)[0]
        optional = pe + 24
        magic = struct.unpack_from("<H", image, optional)[0]
        if magic == 0x10B:
            base = struct.unpack_from("<I", image, optional + 28)[0]
        else:
            base = struct.unpack_from("<Q", image, optional + 24)[0]
        rva = address - base
        directories = optional + (96 if magic == 0x10B else 112)
        if struct.unpack_from("<I", image, directories - 4)[0] <= LOAD_CONFIG:
            sys.exit(f"{path}: too few data directories")
        # The structure's first word, read through the section that holds it.
        table = optional + optional_size
        size = None
        for i in range(sections):
            _, vsize, vaddr, _, raw = struct.unpack_from("<8sIIII", image, table + 40 * i)
            if vaddr <= rva < vaddr + vsize:
                size = struct.unpack_from("<I", image, raw + rva - vaddr)[0]
        if size is None:
            sys.exit(f"{path}: no section holds RVA {rva:#x}")
        struct.pack_into("<II", image, directories + 8 * LOAD_CONFIG, rva, size)
        f.seek(0)
        f.write(image)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
