#!/usr/bin/env python3
"""Writes iso-lists.txt, the ISO code lists the GS1 linters look codes up
in, from Debian's iso-codes package (its JSON files), with the additions
the GS1 Barcode Syntax Dictionary's CHANGES file records where iso-codes
lags behind ISO's lists.

Usage: make_iso_lists.py [ISO_CODES_JSON_DIR] > iso-lists.txt
(default /usr/share/iso-codes/json; apt-get install iso-codes)."""
import json
import subprocess
import sys

# Codes ISO has assigned that this iso-codes release lacks, each with the
# dictionary change that names it.
ADDED = {
    "iso4217": {"924": "ZWG, Zimbabwe Gold (dictionary CHANGES: new ISO 4217 currency code 924)"},
}


def iso_codes_version():
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "iso-codes"], capture_output=True, text=True)
        return out.stdout.strip() or "unknown"
    except OSError:
        return "unknown"


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/iso-codes/json"
    countries = json.load(open(f"{src}/iso_3166-1.json", encoding="utf-8"))["3166-1"]
    currencies = json.load(open(f"{src}/iso_4217.json", encoding="utf-8"))["4217"]
    lists = {
        "iso3166": sorted({c["numeric"] for c in countries}),
        "iso3166alpha2": sorted({c["alpha_2"] for c in countries}),
        "iso4217": sorted({c["numeric"] for c in currencies if "numeric" in c}),
    }
    for name, extra in ADDED.items():
        lists[name] = sorted(set(lists[name]) | set(extra))
    print("# ISO code lists for the GS1 linters iso3166, iso3166999 (with 999),")
    print("# iso3166alpha2 and iso4217 (and the IBAN's country).")
    print("# Made by make_iso_lists.py from Debian's iso-codes " + iso_codes_version() + ",")
    print("# iso_3166-1.json and iso_4217.json; do not edit, run it again:")
    print("#   python3 rules/gs1/make_iso_lists.py > rules/gs1/iso-lists.txt")
    for name, extra in ADDED.items():
        for code, why in extra.items():
            print(f"# Added to {name}: {code}, {why}.")
    for name, codes in lists.items():
        for i in range(0, len(codes), 16):
            print(name, " ".join(codes[i:i + 16]))


main()
