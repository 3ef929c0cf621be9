/*
 * Settles the smoothing parameter of a trend request from the number of observations per year.
 * settleLambda takes that number from the request when it is given there, and otherwise from
 * perYearOfIndex, which recognises the index by how its cells are written. Years and full dates
 * are measured across the rows, while month and quarter labels imply their number by their form.
 * The result is stored in the request and announced in a note that shows where it came from.
 */
#include "lambda_rule.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "analyses.h"
#include "cli_error.h"
#include "contract/smoothing_conventions.h"
#include "display_text.h"
#include "number_format.h"

namespace quillane::cli {

namespace {

// The digits of text[begin, begin + count) as a number, or -1 when any is not a digit.
long digitsAt(std::string_view text, std::size_t begin, std::size_t count) {
  // The callers ask for at most four digits, so the value fits a long, and -1 cannot be confused
  // with a parsed number.
  if (begin + count > text.size()) return -1;
  long value = 0;
  for (std::size_t i = begin; i < begin + count; ++i) {
    // isdigit is undefined for negative values, which a plain char above 0x7F may have, hence the
    // cast.
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
long daysOf(long year, long month, long day) {
  year -= month <= 2 ? 1 : 0;
  const long era = (year >= 0 ? year : year - 399) / 400;
  const long yearOfEra = year - era * 400;
  // For 1970-01-01 the year becomes 1969, the day of the year 306 and the day of the era 135080;
  // with era 4 that adds up to 719468, so the result is 0.
  const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// A date cell as days, or empty: YYYYMMDD, or YYYY-MM-DD with anything after it (a time).
std::optional<long> dateDays(std::string_view cell) {
  long year = -1, month = -1, day = -1;
  if (cell.size() == 8) {
    year = digitsAt(cell, 0, 4), month = digitsAt(cell, 4, 2), day = digitsAt(cell, 6, 2);
  } else if (cell.size() >= 10 && cell[4] == '-' && cell[7] == '-') {
    year = digitsAt(cell, 0, 4), month = digitsAt(cell, 5, 2), day = digitsAt(cell, 8, 2);
  }
  // A cell of any other shape still has year -1 and ends here as empty.
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  return daysOf(year, month, day);
}

// Every cell passes `accepts`.
template <class Accepts>
bool all(const IndexColumn& index, Accepts accepts) {
  for (std::size_t row = 0; row < index.size(); ++row) {
    if (!accepts(index.at(row))) return false;
  }
  return true;
}

// Expects at least two rows whose cells all parse as dates, because the results of dateDays are
// used without a test.
std::optional<double> perYearOfDates(const IndexColumn& index) {
  std::vector<long> steps;
  long previous = *dateDays(index.at(0));
  for (std::size_t row = 1; row < index.size(); ++row) {
    const long days = *dateDays(index.at(row));
    steps.push_back(days - previous);
    previous = days;
  }
  // The median keeps a few gaps from changing the rate: daily steps 1, 1, 1, 1, 3 still give 1.
  // With an even number of steps the upper of the two middle ones is taken, so 31, 28, 31, 30
  // gives 31.
  std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() / 2), steps.end());
  return contract::perYearOfStepDays(static_cast<double>(steps[steps.size() / 2]));
}

}  // namespace

std::optional<double> perYearOfIndex(const IndexColumn& index) {
  if (index.size() < 2) return std::nullopt;
  const auto isYear = [](std::string_view cell) {
    return cell.size() == 4 && digitsAt(cell, 0, 4) >= 0;
  };
  if (all(index, isYear)) {
    // Rows per year spanned: 1 for years in turn, 4 for a year on each of its quarters' rows.
    const long first = digitsAt(index.at(0), 0, 4);
    const long last = digitsAt(index.at(index.size() - 1), 0, 4);
    // Years that do not rise give no rate, and this also keeps the divisor below at 2 or more.
    if (last <= first) return std::nullopt;
    const double rows = static_cast<double>(index.size());
    // Rounding absorbs an incomplete year: 38 rows over 10 years are 3.8, hence 4. Sparse years
    // are held at 1: 1990, 1995, 2000 give 3 / 11, which rounds to 0.
    return std::max(1.0, std::round(rows / static_cast<double>(last - first + 1)));
  }
  if (all(index, [](std::string_view cell) { return dateDays(cell).has_value(); })) {
    return perYearOfDates(index);
  }
  const auto isMonth = [](std::string_view cell) {
    return cell.size() == 7 && cell[4] == '-' && digitsAt(cell, 0, 4) >= 0 &&
           digitsAt(cell, 5, 2) >= 1;
  };
  if (all(index, isMonth)) return 12.0;
  const auto isQuarter = [](std::string_view cell) {
    // q is the position of the letter, 4 in 1990Q3 and 5 in 1990-Q3; 0 means that the cell has
    // neither shape.
    const std::size_t q = cell.size() == 6 ? 4 : cell.size() == 7 && cell[4] == '-' ? 5 : 0;
    return q != 0 && digitsAt(cell, 0, 4) >= 0 && (cell[q] == 'Q' || cell[q] == 'q') &&
           digitsAt(cell, q + 1, 1) >= 1 && digitsAt(cell, q + 1, 1) <= 4;
  };
  if (all(index, isQuarter)) return 4.0;
  return std::nullopt;
}

void settleLambda(TrendRequest& request, const IndexColumn& index) {
  // Without the rule the request's lambda is left as it is, and a --per-year that would have no
  // effect is refused.
  if (!request.ravnUhlig) {
    if (request.perYear) throw UsageError("--per-year goes with --lamb ravn-uhlig");
    return;
  }
  double perYear = 0.0;
  std::string source;
  // A number given by the user wins over the index, which is then not examined. Only this number
  // goes through refusalOfPerYear.
  if (request.perYear) {
    perYear = *request.perYear;
    source = "--per-year " + formatShortest(perYear);
    if (const auto refusal = contract::refusalOfPerYear(perYear, 4.0)) {
      throw UsageError(source + ": " + *refusal);
    }
  } else if (const std::optional<double> fromIndex = perYearOfIndex(index)) {
    perYear = *fromIndex;
    source = formatShortest(perYear) + " observations a year from the step of the index " +
             quotedName(index.name);
  } else {
    throw UsageError(std::string("--lamb ravn-uhlig needs the observations per year: give "
                                 "--per-year S (4 for quarterly data, 12 for monthly), or an "
                                 "index of years or dates") +
                     (index.name.empty() ? " (the input has no index column)"
                                         : " (the index " + quotedName(index.name) +
                                               " is neither)"));
  }
  // This must precede the note, which reads the stored value. By the formula printed there, 12
  // observations a year give 1600 * 3^4 = 129600, and 4 give 1600.
  request.lambda = contract::ravnUhligLambda(perYear);
  note("--lamb ravn-uhlig: " + source + " give lambda 1600 * (" + formatShortest(perYear) +
       " / 4)^4 = " + formatShortest(*request.lambda));
}

}  // namespace quillane::cli
