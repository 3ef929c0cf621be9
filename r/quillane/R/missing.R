# What the trend functions do with missing values (NA, NaN), chosen by na.action:
#   "fail"       an error naming the first missing or non-finite value (na.fail);
#   "propagate"  the values enter the library as they are and spread by its rules (na.pass):
#                one NA makes every value of a two-sided trend NA;
#   "omit"       gaps are bridged (na.omit): the trend of the span from the first to the last
#                present value, with weight 0 at each missing value inside it, which the
#                trend crosses as the smoothest curve; before the first and after the last
#                present value the result stays NA, since nothing there is observed.

na_policy <- function(na.action) {
  if (is.function(na.action)) {
    if (identical(na.action, stats::na.fail)) return("fail")
    if (identical(na.action, stats::na.pass)) return("propagate")
    if (identical(na.action, stats::na.omit) || identical(na.action, stats::na.exclude)) {
      return("omit")
    }
    stop("na.action must be \"fail\", \"propagate\" or \"omit\" (or na.fail, na.pass, na.omit)",
         call. = FALSE)
  }
  match.arg(na.action, c("fail", "propagate", "omit"))
}

# For "fail": an error unless every value is finite.
require_finite <- function(data, what = "x") {
  bad <- which(!is.finite(data$values))
  if (!length(bad)) return(invisible())
  first <- bad[1]
  row <- (first - 1) %% nrow(data$values) + 1
  where <- series_time(data$original)[row]
  kind <- if (is.na(data$values[first])) "missing" else "not finite"
  stop(what, " holds ", length(bad), if (length(bad) == 1) " value" else " values",
       " that are missing or not finite; the first, at ", format(where), ", is ", kind,
       ". na.action = \"omit\" bridges missing values, \"propagate\" lets them make the trend NA",
       call. = FALSE)
}

require_two_present <- function(count, what) {
  if (count < 2) {
    stop(what, " has ", count, " values present: too few for a trend (at least 2)", call. = FALSE)
  }
}

# The present span of a column with gaps: list(first, last, weights over first..last).
present_span <- function(column, lambda, what = "x") {
  present <- !is.na(column)
  require_two_present(sum(present), what)
  if (lambda == 0) {
    stop("lambda 0 cannot bridge missing values: the trend is then the series itself, ",
         "undetermined where a value is missing", call. = FALSE)
  }
  first <- which(present)[1]
  last <- max(which(present))
  list(first = first, last = last, weights = as.double(present[first:last]))
}

# For the rolling trend under "omit", where each window holding a gap is solved over its own
# span: the series needs 2 values present, and lambda 0 cannot bridge a missing value between
# two present ones of one window (the trend is then the series itself, undetermined there).
require_omittable_windows <- function(column, lambda, window, what = "x") {
  present <- which(!is.na(column))
  require_two_present(length(present), what)
  if (lambda == 0) {
    # for each missing value, the present values around it (none before the first or after
    # the last present value)
    slot <- findInterval(which(is.na(column)), present)
    inside <- slot > 0 & slot < length(present)
    if (any(present[slot[inside] + 1] - present[slot[inside]] <= window - 1)) {
      stop("lambda 0 cannot bridge missing values inside a window of ", what, ": the trend is ",
           "then the series itself, undetermined where a value is missing", call. = FALSE)
    }
  }
}

# Each column of `values` that has a gap, through `solve(values, weights)` on its present span,
# NA outside it; the other columns of `trend` stay.
bridge_gaps <- function(values, trend, lambda, solve) {
  for (k in which(colSums(is.na(values)) > 0)) {
    span <- present_span(values[, k], lambda, if (ncol(values) > 1) paste("column", k) else "x")
    inside <- span$first:span$last
    column <- rep(NA_real_, nrow(values))
    column[inside] <- solve(values[inside, k], span$weights)
    trend[, k] <- column
  }
  trend
}
