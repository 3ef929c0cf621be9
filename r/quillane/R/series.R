# Reading a series argument and giving results back in its class.
#
# A series is a numeric vector, a matrix (a series per column), a ts (one or many columns), or
# a zoo or xts object. Its values are read as a double matrix of a column per series; a result
# goes back into a copy of the argument, so class, index, tsp, names and column names stay.

read_series <- function(x, what = "x") {
  if (inherits(x, "zoo")) {
    core <- zoo::coredata(x)
  } else if (is.numeric(x) || is.logical(x)) {
    core <- x
  } else {
    stop(what, " must be a numeric vector, matrix, ts, zoo or xts series, not ",
         class(x)[1], call. = FALSE)
  }
  if (!is.numeric(core) && !is.logical(core)) stop(what, " must hold numbers", call. = FALSE)
  if (!is.null(dim(core)) && length(dim(core)) != 2) {
    stop(what, " must be a vector or a matrix", call. = FALSE)
  }
  # one copy of the values, with nothing but its dimensions
  values <- as.double(core)
  attributes(values) <- list(dim = c(NROW(core), NCOL(core)))
  list(original = x, values = values)
}

# The argument with its values replaced by `result` (a matrix shaped like data$values).
like_series <- function(data, result) {
  x <- data$original
  if (inherits(x, "zoo")) {
    attributes(result) <- attributes(zoo::coredata(x))
    zoo::coredata(x) <- result
    return(x)
  }
  attributes(result) <- attributes(x)  # dim, names, tsp and class: no copy of the values
  result
}

# The same index, with a matrix of other columns (bands): a ts keeps its start and frequency,
# a zoo or xts its index; a plain series gives the matrix.
with_columns <- function(data, columns) {
  x <- data$original
  if (inherits(x, "xts")) return(xts::xts(columns, order.by = zoo::index(x)))
  if (inherits(x, "zoo")) return(zoo::zoo(columns, order.by = zoo::index(x)))
  if (stats::is.ts(x)) return(stats::ts(columns, start = stats::start(x), frequency = stats::frequency(x)))
  columns
}

# Observations per year, or NA when the series does not say: a ts or regular zoo its
# frequency, an xts the periodicity of its index.
observations_per_year <- function(x) {
  if (inherits(x, "xts")) {
    if (NROW(x) < 2) return(NA_real_)
    scale <- xts::periodicity(x)$scale
    per_year <- c(yearly = 1, quarterly = 4, monthly = 12, weekly = 52)
    return(if (scale %in% names(per_year)) unname(per_year[scale]) else NA_real_)
  }
  if (stats::is.ts(x)) return(stats::frequency(x))
  if (inherits(x, "zoo")) {
    f <- tryCatch(stats::frequency(x), error = function(e) NA_real_)
    return(if (is.null(f)) NA_real_ else f)
  }
  NA_real_
}

# The series' time index for printing and plotting.
series_time <- function(x) {
  if (inherits(x, "zoo")) return(zoo::index(x))
  if (stats::is.ts(x)) return(as.numeric(stats::time(x)))
  seq_len(NROW(x))
}
