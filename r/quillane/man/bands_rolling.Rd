\name{bands_rolling}
\alias{bands_rolling}
\alias{regression_channel}
\title{Rolling Sigma Bands and the Rolling Regression Channel}
\description{
  Real-time indicators of one series: each row uses only the values up to its own time, so a
  value once shown never changes as later values arrive. \code{bands_rolling} draws sigma
  bands whose sigma is taken over the trailing window; \code{regression_channel} fits a
  least-squares polynomial to each trailing window and draws its last value, its slope and
  bands from its residual sigma.
}
\usage{
bands_rolling(x, window, centre = NULL, factors = c(1, 2, 3))
regression_channel(x, window, degree = 1, factors = c(1, 2, 3))
}
\arguments{
  \item{x}{one series: a numeric vector, \code{ts}, \code{zoo} or \code{xts}.}
  \item{window}{values per window: 1 to \code{length(x)} for the bands, \code{degree + 1} to
    \code{length(x)} for the channel.}
  \item{centre}{the centre line, as long as \code{x} (a trend, a model), or \code{NULL} for
    the window's own mean.}
  \item{degree}{the polynomial's degree, 0 to 8.}
  \item{factors}{zero to three multiples of sigma, each above 0.}
}
\details{
  For the window of \code{window} values ending at \eqn{i},
  \eqn{\sigma_i = \sqrt{S_i / (w + 1)}}{sigma_i = sqrt(S_i / (w + 1))} with the divisor of
  \code{\link{sigma_bands}}, \eqn{S_i} the sum of the squared deviations, added in index order
  from 0 and formed afresh for every window (no running sum, so no drift along the series).
  With a centre the deviations are \code{x - centre} and the bands lie around
  \code{centre[i]}; without one they are taken from the window's mean (two passes) and the
  bands lie around that mean. A window of the whole series around a centre gives, in its last
  row, \code{sigma_bands}' values to the bit.

  The channel's abscissa is centred in the window and scaled to \eqn{[-1, 1]}; the fit is one
  fixed linear filter per window and degree, built in double-double arithmetic, so every
  window is fitted equally well (its line within about \eqn{10^{-11}} of the window's spread).
  \code{slope} is per index step; sigma is \eqn{\sqrt{\mathrm{RSS} / (w + 1)}}{sqrt(RSS / (w
  + 1))}.

  The values are those of the toolkit's \code{quillane_bands_rolling} and
  \code{quillane_regression_channel}, bit for bit. Every band is \code{line + f * sigma} and
  \code{line - f * sigma}.

  Before the first full window (the first \code{window - 1} rows) every column is \code{NaN},
  except that \code{line} keeps the centre when one is given. A missing value makes every
  window holding it \code{NaN} and no other.
}
\value{
  A matrix with columns \code{line} and \code{sigma} (\code{bands_rolling}) or \code{line},
  \code{slope} and \code{sigma} (\code{regression_channel}), then \code{upper_<f>} and
  \code{lower_<f>} for each factor: a \code{ts} with the \code{tsp} of a \code{ts}, a
  \code{zoo} or \code{xts} on the index of one.
}
\seealso{\code{\link{sigma_bands}} for bands over the whole series.}
\examples{
d <- read.csv(system.file("extdata", "macrodata.csv", package = "quillane"))
gdp <- ts(log(d$realgdp), start = c(1959, 1), frequency = 4)
tail(bands_rolling(gdp, 20, hp_trend_one_sided(gdp), c(1, 2)))
tail(bands_rolling(gdp, 20, factors = 2))
tail(regression_channel(gdp, 12, degree = 2, factors = 2))
}
\keyword{ts}
