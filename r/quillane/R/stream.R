# Streaming indicators: a state that takes values as they arrive and gives, for each, the value
# the batch function gives at that index for the values so far, to the bit. The state is an R
# value (a raw vector inside the stream object): stream_push returns a new stream and leaves
# the one given as it was, a snapshot to return to; it can be saved and loaded like any value.

stream_kinds <- c(one_sided_trend = 1L, rolling_trend = 2L, bands = 3L, mean_bands = 4L,
                  channel = 5L)

indicator_stream <- function(kind = c("one_sided_trend", "rolling_trend", "bands", "mean_bands",
                                      "channel"),
                             window = NULL, degree = 1, factors = c(1, 2, 3), lambda = NULL,
                             type = c("lambda", "frequency"), freq = NULL) {
  kind <- match.arg(kind)
  trend <- kind %in% c("one_sided_trend", "rolling_trend")
  block <- if (trend) smoothing(NULL, lambda, match.arg(type), freq)$block
  smallest <- switch(kind, one_sided_trend = NA, rolling_trend = 2, channel = degree + 1, 1)
  if (kind == "channel" && (!is.numeric(degree) || length(degree) != 1 || !is.finite(degree) ||
                            degree != round(degree) || degree < 0 || degree > 8)) {
    stop("degree must be a whole number from 0 to 8", call. = FALSE)
  }
  if (!is.na(smallest) && (is.null(window) || !is.numeric(window) || length(window) != 1 ||
                           !is.finite(window) || window != round(window) || window < smallest ||
                           window > .Machine$integer.max)) {
    stop("window must be a whole number, at least ", smallest, call. = FALSE)
  }
  factors <- if (trend) numeric(0) else band_factors(factors)
  settings <- list(stream_kinds[[kind]], if (is.na(smallest)) 0L else as.integer(window),
                   if (kind == "channel") as.integer(degree) else 0L, factors, block)
  structure(list(kind = kind, settings = settings, state = .Call(q_stream_new, settings)),
            class = "quillane_stream")
}

# The point columns of this kind, from the glue's count, line, slope, sigma, upper 1..3,
# lower 1..3.
stream_columns <- function(stream, points) {
  factors <- stream$settings[[4]]
  pairs <- seq_along(factors)
  out <- switch(stream$kind,
                one_sided_trend = , rolling_trend = points[, 2, drop = FALSE],
                channel = points[, c(2:4, 4 + pairs, 7 + pairs), drop = FALSE],
                points[, c(2, 4, 4 + pairs, 7 + pairs), drop = FALSE])
  lead <- switch(stream$kind, one_sided_trend = , rolling_trend = "trend",
                 channel = c("line", "slope", "sigma"), c("line", "sigma"))
  paired_columns(out, lead, factors)
}

stream_push <- function(stream, x, centre = NULL) {
  if (!inherits(stream, "quillane_stream")) stop("stream must be an indicator_stream", call. = FALSE)
  values <- read_series(x)$values
  if (ncol(values) != 1) stop("stream_push takes one series", call. = FALSE)
  centres <- NULL
  if (stream$kind == "bands") {
    if (is.null(centre)) stop("a \"bands\" stream needs the centre of each value", call. = FALSE)
    centres <- read_series(centre, "centre")$values
    if (ncol(centres) != 1 || nrow(centres) != nrow(values)) {
      stop("centre must be one series as long as x", call. = FALSE)
    }
    centres <- centres[, 1]
  } else if (!is.null(centre)) {
    stop("only a \"bands\" stream takes a centre", call. = FALSE)
  }
  pushed <- .Call(q_stream_push, stream$settings, stream$state, values[, 1], centres)
  stream$state <- pushed[[1]]
  list(stream = stream, values = stream_columns(stream, pushed[[2]]))
}

stream_newest <- function(stream) {
  if (!inherits(stream, "quillane_stream")) stop("stream must be an indicator_stream", call. = FALSE)
  row <- .Call(q_stream_newest, stream$settings, stream$state)
  c(count = row[1, 1], stream_columns(stream, row)[1, ])
}

print.quillane_stream <- function(x, ...) {
  newest <- stream_newest(x)
  cat("Quillane ", x$kind, " stream: ", format(newest[["count"]]), " values pushed\n", sep = "")
  if (newest[["count"]] > 0) print(newest[-1])
  invisible(x)
}
