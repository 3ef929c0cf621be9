// The missing-value policy the hosts share: which cell texts are missing values, and what a
// trend does with them when they are left out ("omit"). A trend with values left out is the
// weighted trend (weight 0 where missing) over the series' span alone, from its first to its
// last present value: interior gaps are bridged by the smoothness term, and before the first
// and after the last present value trend and cycle stay missing (NaN), as pandas'
// interpolate(limit_area='inside') leaves them. The hosts call omittedTrend and so cannot give
// different numbers for the same request.
#ifndef QUILLANE_CONTRACT_MISSING_VALUES_H
#define QUILLANE_CONTRACT_MISSING_VALUES_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillane::contract {

// The command's default markers of a missing cell, besides the empty cell.
const std::vector<std::string>& defaultMissingMarkers();
// The same, comma-separated, as the command's --na-values default.
std::string defaultMissingMarkerList();

// Whether a cell's text (blanks around it allowed) spells a NaN in any of the forms a number
// parser accepts: an optional sign, "nan" in any case, and an optional parenthesised
// payload of letters, digits and underscores ("NAN", "-nan", "nan(1)"). A NaN is a missing
// value, whatever its spelling.
bool spellsNaN(std::string_view text);

// Where a series has values: its first and last present value, how many are present, and
// whether a missing value lies between the two.
struct PresentSpan {
  std::size_t first = 0, last = 0;  // valid when present > 0
  std::size_t present = 0;
  bool interiorGap = false;
};

// missing[i] set: value i is missing.
PresentSpan presentSpanOf(const unsigned char* missing, std::size_t count);

enum class OmissionRefusal {
  tooFewPresent,  // fewer than two values present: the trend is not determined
  cannotBridge,   // lambda 0 with a gap inside the span: the trend is the series itself there
};

// Why the trend of a series with these values left out cannot be formed, or empty.
std::optional<OmissionRefusal> refusalOfOmission(double lambda, const PresentSpan& span);

// The words of a refusal, for a host to put after its own naming of the series or lambda.
std::string reasonOf(OmissionRefusal refusal);

// For rolling and windowed trends with values left out (the toolkit's _omit functions), which
// refuse lambda 0 when a window has a missing value between two present ones: the first such
// missing value, or empty. A window with fewer than two present values is no refusal (its
// trend is NaN).
std::optional<std::size_t> firstGapInsideAWindow(const unsigned char* missing, std::size_t count,
                                                 std::size_t window);

// The message a host gives for a toolkit status other than QUILLANE_OK that its own checks did
// not foresee: the toolkit's sentence (quillane_status_text) and the status.
std::string statusMessage(int status);

// The trend (oneSided: the one-sided trend) of series[0 .. count - 1] with missing[i] set
// where value i is left out; series values there are never read. Over the present span it is
// the toolkit's weighted trend of that stretch (weight 1 present, 0 missing), so a stretch
// without gaps gives the plain trend's bits; outside the span trend is NaN. One-sided, value i
// is the last value of that trend of the values up to i, so it is NaN where value i is
// missing (the prefix's span ends before it), as a rolling trend's window ending on a missing
// value is. The status is the
// toolkit's (QUILLANE_OK, QUILLANE_ERROR_NO_MEMORY, QUILLANE_ERROR_TOO_FEW_WEIGHTS for fewer
// than two present, QUILLANE_ERROR_ARGUMENT for lambda 0 with an interior gap); nothing is
// written unless it is QUILLANE_OK. trend must not overlap series.
int omittedTrend(const double* coefficientBlock, std::int32_t count, const double* series,
                 const unsigned char* missing, bool oneSided, double* trend);

}  // namespace quillane::contract

#endif  // QUILLANE_CONTRACT_MISSING_VALUES_H
