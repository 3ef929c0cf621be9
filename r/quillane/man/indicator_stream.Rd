\name{indicator_stream}
\alias{indicator_stream}
\alias{stream_push}
\alias{stream_newest}
\alias{print.quillane_stream}
\title{Streaming Trends, Bands and Channels}
\description{
  A state that takes the values of one series as they arrive and gives, for each value, what
  the batch function gives at that index for the values so far, to the bit: the one-sided
  trend, the rolling trend, the rolling bands (around a centre or the window's mean) and the
  regression channel.
}
\usage{
indicator_stream(kind = c("one_sided_trend", "rolling_trend", "bands", "mean_bands",
                          "channel"),
                 window = NULL, degree = 1, factors = c(1, 2, 3), lambda = NULL,
                 type = c("lambda", "frequency"), freq = NULL)
stream_push(stream, x, centre = NULL)
stream_newest(stream)
\method{print}{quillane_stream}(x, ...)
}
\arguments{
  \item{kind}{\code{"one_sided_trend"} (\code{\link{hp_trend_one_sided}}),
    \code{"rolling_trend"} (\code{\link{hp_trend_rolling}}), \code{"bands"} and
    \code{"mean_bands"} (\code{\link{bands_rolling}} with and without a centre),
    \code{"channel"} (\code{\link{regression_channel}}).}
  \item{window}{values per window (not for the one-sided trend): at least 2 for the rolling
    trend, \code{degree + 1} for the channel, 1 for the bands.}
  \item{degree}{the channel's degree, 0 to 8.}
  \item{factors}{zero to three multiples of sigma above 0 (bands and channel).}
  \item{lambda, type, freq}{the trend's smoothing, as for \code{\link{hp_trend}}; a value is
    needed, since a stream has no frequency to take it from.}
  \item{stream}{a stream from \code{indicator_stream} or \code{stream_push}.}
  \item{x}{the values to push (a numeric vector or one-column series); for \code{print}, the
    stream.}
  \item{centre}{for \code{"bands"}, the centre of each value pushed (for instance the
    one-sided trend as it arrives).}
  \item{...}{unused.}
}
\details{
  The state is an R value: \code{stream_push} returns a new stream and leaves the one given as
  it was, so an earlier stream is a snapshot to go back to (a bar rolled back and pushed
  again), and a stream can be saved with \code{saveRDS} and pushed on after
  \code{readRDS}. The state is the toolkit's \code{quillane_stream} state, which holds no
  address. The rolling trend costs about \code{window} operations per value, the channel about
  \code{window (degree + 1)}, the one-sided trend a few operations.
}
\value{
  \code{indicator_stream}: a stream (class \code{"quillane_stream"}). \code{stream_push}: a
  list of \code{stream}, the stream after the values, and \code{values}, a matrix with a row per
  value pushed and the batch function's columns (\code{trend}; \code{line}, \code{sigma} and the
  bands; \code{line}, \code{slope}, \code{sigma} and the bands). \code{stream_newest}: the
  newest row with \code{count}, the values pushed so far (\code{NaN} before the first full
  window).
}
\examples{
d <- read.csv(system.file("extdata", "macrodata.csv", package = "quillane"))
s <- indicator_stream("channel", window = 12, degree = 1, factors = 2)
s <- stream_push(s, d$realgdp[1:200])$stream
stream_newest(s)
step <- stream_push(s, d$realgdp[201:203])
step$values
}
\keyword{ts}
