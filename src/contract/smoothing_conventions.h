// The conventions that turn what a user knows about a series into the smoothing weight lambda:
// the library's own relation between lambda and a cut-off period, and the Ravn-Uhlig rule from
// the number of observations per year. Shared by the command and the Python package so that
// both give the same lambda for the same words.
#ifndef QUILLANE_CONTRACT_SMOOTHING_CONVENTIONS_H
#define QUILLANE_CONTRACT_SMOOTHING_CONVENTIONS_H

#include <optional>
#include <string>

namespace quillane::contract {

// lambda = 1 / (16 sin^4(pi / period)) for any real period of 2 or more, in prepareHPFDLL's
// order of operations (1 / period, times pi, sine, squared twice, 0.0625 divided by it), so an
// integer period gives the library's own lambda to the bit. NaN for a period below 2, NaN or
// infinite.
double lambdaOfPeriod(double period);

// The period whose lambda is `lambda`: pi / asin((0.0625 / lambda)^(1/4)). Empty for a lambda
// below 0.0625 (the lambda of period 2: no shorter period is a period of samples), NaN or
// infinite. Rounded (the inverse of a rounded relation): lambdaOfPeriod of the result is
// lambda to a few units in the last place.
std::optional<double> periodOfLambda(double lambda);

// Ravn and Uhlig's rule: 1600 (perYear / 4)^power, 1600 for quarterly data whatever the
// power; power 4 gives 6.25 for annual, 129600 for monthly. NaN unless perYear is finite and
// greater than 0 and power finite.
double ravnUhligLambda(double perYear, double power = 4.0);

// Observations per year of a step between samples given in days (7: weekly, 91: quarterly),
// rounded to a whole number: 365.25 / days. Empty for a step that is not positive or longer
// than 400 days.
std::optional<double> perYearOfStepDays(double days);

// Why a value cannot be used, for a host to word, or empty.
std::optional<std::string> refusalOfPerYear(double perYear, double power);

}  // namespace quillane::contract

#endif  // QUILLANE_CONTRACT_SMOOTHING_CONVENTIONS_H
