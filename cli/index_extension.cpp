/*
 * Continues an index column past its last cell by finding the one step that all its rows share.
 * extendedLabels parses each cell as a date, and turns to integerLabels for the whole column at
 * the first cell that does not fit. Dates are then tried with a constant number of days and after
 * that with a constant number of months. The calendar helpers convert between dates and day
 * numbers, which makes steps plain subtraction and exposes days that do not exist. A column that
 * fits none of these ends in refuse, which throws, so the caller gets either all its labels or
 * none.
 */
#include "index_extension.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "cli_error.h"
#include "display_text.h"

namespace quillane::cli {
namespace {

// Accepts an optional sign and 1 to 15 digits, so the sum cannot overflow 64 bits. Empty text or a
// sign alone is not a number.
std::optional<std::int64_t> integerOf(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size() || text.size() - i > 15) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t daysOf(std::int64_t y, std::int64_t m, std::int64_t d) {
  // January and February count with the year before, which puts the leap day at the end of the
  // counted year.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first: year -1 belongs to era
  // -1, not to era 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // With March as month 0, the fraction gives the days before each month: April is month 1, and
  // (153 + 2) / 5 = 31.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilOf(std::int64_t z, std::int64_t& y, std::int64_t& m, std::int64_t& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The corrections take out the leap days passed so far, so that dividing by 365 does not run
  // into the next year too early.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp + (mp < 10 ? 3 : -9);
  y = yoe + era * 400 + (m <= 2);
}

enum class DateForm { compact, dashed, month };

// The form travels with the date so that new labels look like the cells they follow. The month
// form always holds day 1.
struct Date {
  std::int64_t year, month, day;
  DateForm form;
};

std::optional<Date> dateOf(std::string_view text) {
  auto digits = [&](std::size_t from, std::size_t count) -> std::optional<std::int64_t> {
    if (from + count > text.size()) return std::nullopt;
    return integerOf(text.substr(from, count));
  };
  std::optional<std::int64_t> y, m, d;
  DateForm form;
  // The hyphen test keeps an eight-character cell such as 2020-1-5 from being cut up as YYYYMMDD.
  if (text.size() == 8 && text.find('-') == std::string_view::npos) {
    y = digits(0, 4), m = digits(4, 2), d = digits(6, 2), form = DateForm::compact;
  } else if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    y = digits(0, 4), m = digits(5, 2), d = digits(8, 2), form = DateForm::dashed;
  } else if (text.size() == 7 && text[4] == '-') {
    y = digits(0, 4), m = digits(5, 2), d = 1, form = DateForm::month;
  } else {
    return std::nullopt;
  }
  if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1 || *d > 31) return std::nullopt;
  std::int64_t cy, cm, cd;
  // A day the month lacks does not survive the round trip: 31 April becomes the day number of 1
  // May and comes back as day 1.
  civilOf(daysOf(*y, *m, *d), cy, cm, cd);
  if (cd != *d) return std::nullopt;  // 31 April and the like
  return Date{*y, *m, *d, form};
}

std::string written(const Date& date) {
  char text[32];
  const auto y = static_cast<long long>(date.year), m = static_cast<long long>(date.month),
             d = static_cast<long long>(date.day);
  if (date.form == DateForm::compact) std::snprintf(text, sizeof text, "%04lld%02lld%02lld", y, m, d);
  else if (date.form == DateForm::dashed) std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", y, m, d);
  else std::snprintf(text, sizeof text, "%04lld-%02lld", y, m);
  return text;
}

[[noreturn]] void refuse(const IndexColumn& index, const std::string& why) {
  throw UsageError("--horizon: the index column " + quotedName(index.name) + " " + why +
                   ", so the rows beyond the data cannot be labelled; give the index a constant "
                   "step (or --no-index to number the rows)");
}

// Where the step first changes: "rows R and R+1".
std::string rowsNamed(std::size_t row) {
  return "(rows " + std::to_string(row + 1) + " to " + std::to_string(row + 3) + ")";
}

// An empty result means that the cells are not integers with one step, and leaves the error
// message to the caller. At least two rows are required, since the step comes from the first two.
std::optional<std::vector<std::string>> integerLabels(const IndexColumn& index,
                                                      std::size_t count) {
  std::vector<std::int64_t> values;
  for (std::size_t row = 0; row < index.size(); ++row) {
    const auto value = integerOf(index.at(row));
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  const std::int64_t step = values[1] - values[0];
  for (std::size_t row = 1; row + 1 < values.size(); ++row) {
    if (values[row + 1] - values[row] != step) return std::nullopt;
  }
  // Every difference equals the step by now, so zero means that the whole column holds one number.
  // A column 5, 5, 6 has already returned empty above.
  if (step == 0) refuse(index, "repeats its first value");
  std::vector<std::string> labels;
  for (std::size_t k = 1; k <= count; ++k) {
    // A negative step is accepted: 3, 2, 1 continues with 0, -1.
    labels.push_back(std::to_string(values.back() + step * static_cast<std::int64_t>(k)));
  }
  return labels;
}

}  // namespace

std::vector<std::string> extendedLabels(const IndexColumn& index, std::size_t count) {
  if (index.size() < 2) refuse(index, "has fewer than two rows to take a step from");
  // Dates first: 20200131 is a date whose next label is 20200201, not the integer 20200132.
  std::vector<Date> dates;
  for (std::size_t row = 0; row < index.size(); ++row) {
    const auto date = dateOf(index.at(row));
    // One cell that is no date, or has another form, sends the whole column to the integer
    // reading. So 20200131, 20200132 continues with 20200133, because the second cell is no date.
    if (!date || (row > 0 && date->form != dates.front().form)) {
      if (auto labels = integerLabels(index, count)) return *labels;
      if (!dates.empty() || date) {
        refuse(index, "holds " + quotedName(std::string(index.at(row))) + " in row " +
                          std::to_string(row + 1) + ", not a date of the form of the first row");
      }
      refuse(index, "is neither integers advancing by one constant step nor dates (YYYYMMDD, "
                    "YYYY-MM-DD or YYYY-MM)");
    }
    dates.push_back(*date);
  }
  auto dayNumber = [](const Date& d) { return daysOf(d.year, d.month, d.day); };
  auto monthNumber = [](const Date& d) { return d.year * 12 + (d.month - 1); };
  const std::int64_t days = dayNumber(dates[1]) - dayNumber(dates[0]);
  // Equal dates and falling dates are ruled out here, and the month check below refuses them too.
  bool byDays = days > 0;
  for (std::size_t row = 1; byDays && row + 1 < dates.size(); ++row) {
    byDays = dayNumber(dates[row + 1]) - dayNumber(dates[row]) == days;
  }
  std::vector<std::string> labels;
  // Months must not advance by days: 2021-02 and 2021-03 are 28 days apart, and 28 days after 1
  // March is 29 March, which would repeat the label 2021-03.
  if (byDays && dates.front().form != DateForm::month) {
    for (std::size_t k = 1; k <= count; ++k) {
      Date next = dates.back();
      // Each label is counted from the last data row, and only the copied form of that date is
      // kept.
      civilOf(dayNumber(dates.back()) + days * static_cast<std::int64_t>(k), next.year,
              next.month, next.day);
      labels.push_back(written(next));
    }
    return labels;
  }
  // This handles steps whose length in days varies: 2020-01-15, 2020-02-15, 2020-03-15 are 31 and
  // 29 days apart but one month each, so 2020-04-15 follows.
  const std::int64_t months = monthNumber(dates[1]) - monthNumber(dates[0]);
  for (std::size_t row = 0; row + 1 < dates.size(); ++row) {
    if (monthNumber(dates[row + 1]) - monthNumber(dates[row]) != months || months <= 0 ||
        dates[row + 1].day != dates[0].day) {
      refuse(index, "does not advance by a constant number of days or months " + rowsNamed(row));
    }
  }
  for (std::size_t k = 1; k <= count; ++k) {
    const std::int64_t month = monthNumber(dates.back()) + months * static_cast<std::int64_t>(k);
    // Months are counted from 0 within the year, so December 2020 is 24251; one more is 24252,
    // which splits into year 2021 and month 1.
    Date next{month / 12, month % 12 + 1, dates.back().day, dates.back().form};
    std::int64_t cy, cm, cd;
    civilOf(daysOf(next.year, next.month, next.day), cy, cm, cd);
    // The last days of January, March and May step by two months and reach 31 July, but the next
    // label would be 31 September, so the whole request is refused.
    if (cd != next.day) refuse(index, "falls on day " + std::to_string(next.day) + " of a month without it");
    labels.push_back(written(next));
  }
  return labels;
}

}  // namespace quillane::cli
