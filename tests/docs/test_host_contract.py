"""docs/host-contract.md against the module's own tables.

host_contract_probe prints what the code reads and answers (payload keys, theme keys,
starting pages, usage report, answer codes); each checked table of the document must list
exactly that, no more and no less. A checked table is found by the text of its first
header cell; its first column names the key, page, field or code in backticks.
"""

import argparse
import json
import re
import subprocess
import sys


def tables(markdown):
    """Every table of the document as (header cells, rows of cells)."""
    found, current = [], None
    for line in markdown.splitlines():
        line = line.strip()
        if not line.startswith("|"):
            current = None
            continue
        cells = [cell.strip() for cell in re.split(r"(?<!\\)\|", line.strip("|"))]
        if current is None:
            current = (cells, [])
            found.append(current)
        elif not all(re.fullmatch(r":?-+:?", cell) for cell in cells):
            current[1].append(cells)
    return found


def code_text(cell):
    """The first `...` of a cell, without the quotes of a JSON string."""
    match = re.search(r"`([^`]*)`", cell)
    return match.group(1).strip('"') if match else None


class Document:
    def __init__(self, markdown):
        self.tables = tables(markdown)

    def table(self, first_header):
        matches = [t for t in self.tables if t[0][0] == first_header]
        if len(matches) != 1:
            raise AssertionError(f"expected one table headed {first_header!r}, found {len(matches)}")
        header, rows = matches[0]
        return [dict(zip(header, row)) for row in rows]


def compare(what, documented, known):
    """Problems as lines: entries the code has and the document lacks, and the other way round."""
    problems = []
    for entry in sorted(set(known) - set(documented), key=str):
        problems.append(f"{what}: {entry} is in the code but not in the document")
    for entry in sorted(set(documented) - set(known), key=str):
        problems.append(f"{what}: {entry} is in the document but not in the code")
    return problems


def check(document, code):
    problems = []

    rows = document.table("Payload key")
    problems += compare("payload key", [(code_text(r["Payload key"]), r["Type"]) for r in rows],
                        [(k["name"], k["type"]) for k in code["payload_keys"]])

    rows = document.table("Configuration key")
    problems += compare("configuration key", [(code_text(r["Configuration key"]), r["Type"]) for r in rows],
                        [(k["name"], k["type"]) for k in code["configuration_keys"]])

    rows = document.table("Colour key")
    problems += compare("colour key", [(code_text(r["Colour key"]), r["Kind"]) for r in rows],
                        [(k["key"], k["kind"]) for k in code["colors"]])

    rows = document.table("Text style key")
    problems += compare("text style key",
                        [(code_text(r["Text style key"]), r["Default size"], r["Default weight"]) for r in rows],
                        [(k["key"], f"{k['size']:g}", str(k["weight"])) for k in code["text_styles"]])

    rows = document.table("Starting page")
    named = [r for r in rows if code_text(r["Starting page"]) is not None]
    problems += compare("starting page",
                        [(code_text(r["Starting page"]), code_text(r["Opens"]), code_text(r["Without its id"]))
                         for r in named],
                        [(p["name"], p["opens"], p["without_ids"]) for p in code["starting_pages"]])
    others = [r for r in rows if code_text(r["Starting page"]) is None]
    if [code_text(r["Opens"]) for r in others] != [code["other_starting_page"]]:
        problems.append(f"starting page: the row for any other name must open `{code['other_starting_page']}`")

    rows = document.table("Report field")
    documented = [code_text(r["Report field"]) for r in rows]
    problems += compare("usage report field", documented, code["usage_report"])
    if not problems and documented != code["usage_report"]:
        problems.append(f"usage report: the fields are sent in the order {code['usage_report']}")

    rows = document.table("Answer code")
    problems += compare("answer code", [code_text(r["Answer code"]) for r in rows], code["answer_codes"])
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", required=True)
    parser.add_argument("--document", required=True)
    args = parser.parse_args()
    code = json.loads(subprocess.run([args.probe], check=True, capture_output=True, text=True).stdout)
    with open(args.document, encoding="utf-8") as file:
        document = Document(file.read())
    problems = check(document, code)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"{args.document} does not match the code: {len(problems)} difference(s)", file=sys.stderr)
        return 1
    print(f"{args.document} matches the code")
    return 0


if __name__ == "__main__":
    sys.exit(main())
