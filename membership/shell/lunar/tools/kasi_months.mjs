// Prints the Korean lunar calendar as published by the Korea Astronomy and Space Science Institute
// (KASI), read through the npm package "korean-lunar-calendar" (MIT licence, Copyright (c) 2022
// Jinil Lee), one line per lunar year:
//
//   <lunar year> <13-character month row> <solar date of lunar 1st month, 1st day>
//
// Row characters: 1 = 29-day month, 2 = 30-day month, 3 = 29-day leap month, 4 = 30-day leap month,
// 0 = no 13th month. Only the package's public conversion calls are used, so the output does not
// depend on how the package packs its data.
//
// Usage: node kasi_months.mjs <folder holding node_modules> <first year> <last year>
import { createRequire } from 'node:module';
import path from 'node:path';

const [, , moduleRoot, firstArg, lastArg] = process.argv;
const require = createRequire(path.join(path.resolve(moduleRoot), 'package.json'));
const KoreanLunarCalendar = require('korean-lunar-calendar');
const calendar = new KoreanLunarCalendar();

function monthLength(year, month, leap) {
    if (!calendar.setLunarDate(year, month, 1, leap)) return 0;
    // setLunarDate refuses a leap flag the year has not, and a day the month has not.
    const lunar = calendar.getLunarCalendar();
    if (leap && !lunar.intercalation) return 0;
    return calendar.setLunarDate(year, month, 30, leap) ? 30 : 29;
}

const first = Number(firstArg);
const last = Number(lastArg);
for (let year = first; year <= last; ++year) {
    let row = '';
    for (let month = 1; month <= 12; ++month) {
        const ordinary = monthLength(year, month, false);
        if (ordinary === 0) throw new Error(`no month ${year}-${month} in the package's range`);
        row += ordinary === 30 ? '2' : '1';
        const leap = monthLength(year, month, true);
        if (leap !== 0) row += leap === 30 ? '4' : '3';
    }
    row = row.padEnd(13, '0');
    if (row.length !== 13) throw new Error(`year ${year} has more than one leap month: ${row}`);
    calendar.setLunarDate(year, 1, 1, false);
    const solar = calendar.getSolarCalendar();
    const pad = (n) => String(n).padStart(2, '0');
    console.log(`${year} ${row} ${solar.year}-${pad(solar.month)}-${pad(solar.day)}`);
}
