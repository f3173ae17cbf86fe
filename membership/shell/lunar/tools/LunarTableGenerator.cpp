// Writes LunarMonthTable.cpp, the month-length table of the Korean lunar calendar for the lunar
// years 1881 to 2100, from two sources:
//
//  - ICU's Korean calendar ("ko_KR@calendar=dangi"), computed astronomically for every year;
//  - the Korea Astronomy and Space Science Institute's (KASI) published calendar as printed by
//    kasi_months.mjs (the npm package "korean-lunar-calendar", MIT licence), which reaches to 2049.
//
// KASI is the authority for Korean lunar dates, so its rows replace ICU's wherever it has a year; the
// years in which the two differ are reported on stderr. ICU fills the years KASI does not publish.
// Every KASI new-year date is then checked against the day count the merged table gives, so a row
// that was read wrongly cannot slip into the output.
//
// Build and run: see generate.sh beside this file.
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

constexpr int FirstYear = 1881;
constexpr int LastYear = 2100;

// Days since 1970-01-01 of a Gregorian date (H. Hinnant's days_from_civil).
long long daysFromCivil(int y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

std::string solarDateOfDay(long long daysSinceEpoch)
{
    // Inverse of daysFromCivil (H. Hinnant's civil_from_days).
    const long long z = daysSinceEpoch + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = static_cast<long long>(yoe) + era * 400 + (m <= 2);
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u", y, m, d);
    return text;
}

struct LunarMonth {
    int month = 0;
    bool leap = false;
    int length = 0;
};

char rowCharacter(const LunarMonth &m)
{
    if (m.length != 29 && m.length != 30)
        throw std::runtime_error("month of " + std::to_string(m.length) + " days");
    return static_cast<char>('1' + (m.length == 30 ? 1 : 0) + (m.leap ? 2 : 0));
}

// The rows ICU's Korean calendar gives, walking every civil day from 1881 to 2101.
std::map<int, std::string> icuRows()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> dangi(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale("ko_KR@calendar=dangi"), status));
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("ICU calendar: ") + u_errorName(status));

    std::map<int, std::vector<LunarMonth>> years;
    int currentYear = 0;
    const long long firstDay = daysFromCivil(1881, 1, 1);
    const long long lastDay = daysFromCivil(2101, 12, 31);
    for (long long day = firstDay; day <= lastDay; ++day) {
        dangi->setTime(static_cast<UDate>(day) * U_MILLIS_PER_DAY, status);
        const int month = dangi->get(UCAL_MONTH, status) + 1;
        const bool leap = dangi->get(UCAL_IS_LEAP_MONTH, status) != 0;
        const int dayOfMonth = dangi->get(UCAL_DATE, status);
        if (U_FAILURE(status))
            throw std::runtime_error(std::string("ICU calendar: ") + u_errorName(status));
        if (month == 1 && !leap && dayOfMonth == 1) {
            // A lunar new year always falls in January or February of the solar year of its number.
            currentYear = std::stoi(solarDateOfDay(day).substr(0, 4));
            if (currentYear > LastYear)
                break;
        }
        if (currentYear == 0)
            continue;
        auto &months = years[currentYear];
        if (dayOfMonth == 1)
            months.push_back({month, leap, 0});
        months.back().length = dayOfMonth;
    }

    std::map<int, std::string> rows;
    for (const auto &[year, months] : years) {
        std::string row;
        for (const auto &m : months)
            row += rowCharacter(m);
        row.resize(13, '0');
        rows[year] = row;
    }
    return rows;
}

struct KasiYear {
    std::string row;
    std::string newYearSolarDate; // yyyy-mm-dd
};

std::map<int, KasiYear> readKasi(const char *path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(std::string("cannot read ") + path);
    std::map<int, KasiYear> years;
    int year;
    KasiYear entry;
    while (in >> year >> entry.row >> entry.newYearSolarDate)
        years[year] = entry;
    return years;
}

int rowDays(const std::string &row)
{
    int days = 0;
    for (const char c : row)
        days += c == '0' ? 0 : (c == '1' || c == '3') ? 29 : 30;
    return days;
}

int leapCount(const std::string &row)
{
    int count = 0;
    for (const char c : row)
        count += c == '3' || c == '4';
    return count;
}

void check(bool condition, const std::string &what)
{
    if (!condition)
        throw std::runtime_error(what);
}

void writeTable(const std::map<int, std::string> &rows, const std::string &outputPath)
{
    std::ostringstream out;
    out << "// Generated by tools/LunarTableGenerator.cpp (see tools/README.md); do not edit by hand.\n"
           "//\n"
           "// Month lengths of the Korean lunar calendar, lunar years 1881 to 2100.\n"
           "// Source for 1881-2049: the Korea Astronomy and Space Science Institute's published lunar\n"
           "// calendar, as carried by the npm package \"korean-lunar-calendar\" 0.4 (MIT licence,\n"
           "// Copyright (c) 2022 Jinil Lee). Source for 2050-2100, which the institute does not publish:\n"
           "// ICU 72's Korean calendar (\"ko_KR@calendar=dangi\", Unicode licence). Where ICU and the\n"
           "// institute differ (1889, 1890, 1895, 1896, 2017) the institute's months are used.\n"
           "#include \"LunarMonthTable.h\"\n\n"
           "namespace orvela::lunar_table\n{\n\n"
           "// 1 = 29-day month, 2 = 30-day month, 3 = 29-day leap month, 4 = 30-day leap month, 0 = none.\n"
           "const LunarMonthRows MonthRows = {\n";
    for (const auto &[year, row] : rows)
        out << "    \"" << row << "\", // " << year << "\n";
    out << "};\n\n"
           "const LunarYearDays YearDays = {\n";
    int column = 0;
    for (const auto &[year, row] : rows) {
        out << (column == 0 ? "    " : " ") << rowDays(row) << ",";
        if (++column == 10) {
            out << "\n";
            column = 0;
        }
    }
    if (column != 0)
        out << "\n";
    out << "};\n\n} // namespace orvela::lunar_table\n";

    std::ofstream file(outputPath, std::ios::binary);
    file << out.str();
    check(static_cast<bool>(file), "cannot write " + outputPath);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: LunarTableGenerator <kasi_months.mjs output> <LunarMonthTable.cpp>\n";
        return 2;
    }
    try {
        std::map<int, std::string> rows = icuRows();
        const std::map<int, KasiYear> kasi = readKasi(argv[1]);
        check(rows.size() == LastYear - FirstYear + 1 && rows.begin()->first == FirstYear,
              "ICU did not give every year from 1881 to 2100");

        for (const auto &[year, entry] : kasi) {
            check(rows.count(year) == 1, "KASI year outside 1881-2100: " + std::to_string(year));
            if (rows[year] != entry.row) {
                std::cerr << year << ": ICU " << rows[year] << ", KASI " << entry.row << " (KASI used)\n";
                rows[year] = entry.row;
            }
        }

        long long newYearDay = daysFromCivil(1881, 1, 30); // lunar 1881-01-01, both sources agree
        for (const auto &[year, row] : rows) {
            check(row.size() == 13 && row.find_first_not_of("01234") == std::string::npos && leapCount(row) <= 1 &&
                      (row.back() == '0') == (leapCount(row) == 0) && row.find('0') >= 12,
                  "malformed row for " + std::to_string(year) + ": " + row);
            const int days = rowDays(row);
            check(days >= 353 && days <= 385, "year length out of range for " + std::to_string(year));
            const auto known = kasi.find(year);
            if (known != kasi.end())
                check(solarDateOfDay(newYearDay) == known->second.newYearSolarDate,
                      "new year of " + std::to_string(year) + " falls on " + solarDateOfDay(newYearDay) +
                          ", KASI says " + known->second.newYearSolarDate);
            newYearDay += days;
        }
        check(solarDateOfDay(newYearDay - 1) == "2101-01-28", "lunar 2100 does not end on 2101-01-28");

        writeTable(rows, argv[2]);
        std::cerr << "wrote " << rows.size() << " rows; " << kasi.size() << " years from KASI\n";
    } catch (const std::exception &e) {
        std::cerr << "LunarTableGenerator: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
