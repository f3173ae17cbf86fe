#!/usr/bin/env python3
"""Reads an exported workbook the way another spreadsheet program does (openpyxl) and prints, per
line, each cell from row 3 on as ROW<TAB>COLUMN<TAB>TYPE<TAB>VALUE<TAB>NUMBER FORMAT, then the sum
of the numbers of each column as SUM<TAB>COLUMN<TAB>TOTAL: python3 read_cells.py FILE.xlsx"""
import datetime
import sys

from openpyxl import load_workbook

sheet = load_workbook(sys.argv[1]).worksheets[0]
sums = {}
for row in sheet.iter_rows(min_row=3):
    for cell in row:
        value = cell.value
        if value is None:
            continue
        if isinstance(value, datetime.datetime):
            kind, text = "date", value.date().isoformat()
        elif isinstance(value, (int, float)):
            kind, text = "number", repr(value)
            sums[cell.column] = sums.get(cell.column, 0) + value
        else:
            kind, text = "text", str(value)
        print(f"{cell.row}\t{cell.column}\t{kind}\t{text}\t{cell.number_format}")
for column, total in sorted(sums.items()):
    print(f"SUM\t{column}\t{round(total, 2)!r}")
