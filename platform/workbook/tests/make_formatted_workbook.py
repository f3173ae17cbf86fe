#!/usr/bin/env python3
"""Writes a recipient sheet with dates, times and formatted numbers the way another spreadsheet
program stores them (openpyxl): python3 make_formatted_workbook.py OUT.xlsx 1900|1904"""
import datetime
import sys

from openpyxl import Workbook
from openpyxl.utils.datetime import CALENDAR_MAC_1904, CALENDAR_WINDOWS_1900

path, system = sys.argv[1], sys.argv[2]
book = Workbook()
book.epoch = CALENDAR_MAC_1904 if system == "1904" else CALENDAR_WINDOWS_1900
sheet = book.active
sheet.title = "수신자"

# One recipient per row: name, number, then one value under one format per row. openpyxl stores
# the formats it knows as built-in ids (14, 21, 45, ...) and the others as custom codes.
rows = [
    ("이름", "전화번호", "값", None),
    ("김철수", "213-555-0101", datetime.date(2024, 3, 17), "mm-dd-yy"),
    ("이영희", 2135550102, 2135550102, "0"),
    ("박민수", "213-555-0103", datetime.date(1975, 12, 31), "yyyy-mm-dd"),
    ("최지은", "213-555-0104", datetime.datetime(2024, 3, 17, 14, 5, 9), "yyyy-mm-dd hh:mm:ss"),
    ("정수진", "213-555-0105", datetime.date(2024, 5, 6), 'yyyy"년" m"월" d"일"'),
    ("강동원", "213-555-0106", datetime.date(2024, 5, 6), "d-mmm-yy"),
    ("조은비", "213-555-0107", datetime.time(14, 30), "h:mm AM/PM"),
    ("윤서준", "213-555-0108", datetime.time(9, 5, 7), "h:mm:ss"),
    ("장하은", "213-555-0109", datetime.datetime(2024, 3, 17, 9, 5), "m/d/yy h:mm"),
    ("임도윤", "213-555-0110", datetime.time(0, 12, 34), "mm:ss"),
    ("한지민", "213-555-0111", datetime.timedelta(hours=27, minutes=3, seconds=4), "[h]:mm:ss"),
    ("오세훈", "213-555-0112", 1234567.891, "#,##0.00"),
    ("서지호", "213-555-0113", 0.875, "0.0%"),
    ("신유나", "213-555-0114", -1234.5, "$#,##0.00;($#,##0.00)"),
    ("권나래", "213-555-0115", 50000, '#,##0"원"'),
    ("황보현", "213-555-0116", 12345.678, "0.00E+00"),
    ("안소희", "213-555-0117", 42, "General"),
]
for name, number, value, number_format in rows:
    sheet.append([name, number, value])
    if number_format:
        sheet.cell(row=sheet.max_row, column=3).number_format = number_format
book.save(path)
