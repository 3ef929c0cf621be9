// --lamb ravn-uhlig: lambda from the observations per year, given as --per-year or read from
// the step of a dated index, by the hosts' shared Ravn-Uhlig rule.
#ifndef QUILLANE_CLI_LAMBDA_RULE_H
#define QUILLANE_CLI_LAMBDA_RULE_H

#include <optional>

#include "csv_table.h"
#include "requests.h"

namespace quillane::cli {

// Observations per year of an index column: years (1959, 1960, ... or each year on several
// rows, as year and quarter columns give), dates as YYYYMMDD or YYYY-MM-DD (the median step in
// days), YYYY-MM (monthly) or YYYYQn / YYYY-Qn (quarterly). Empty when the index is none of
// these or holds fewer than two rows.
std::optional<double> perYearOfIndex(const IndexColumn& index);

// For a request with --lamb ravn-uhlig, sets its lambda from --per-year or the index's step,
// with a note that says which; refuses (UsageError) when neither gives the observations per
// year. Leaves any other request as it is.
void settleLambda(TrendRequest& request, const IndexColumn& index);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_LAMBDA_RULE_H
