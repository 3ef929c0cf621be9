\name{hp_trend}
\alias{hp_trend}
\alias{hp_trend_one_sided}
\alias{hp_trend_rolling}
\title{Two-Sided, One-Sided and Rolling Hodrick-Prescott Trends}
\description{
  The Hodrick-Prescott trend of a series or of every column of a matrix; the one-sided trend
  (each value the last of the trend of the sample up to it, never revised: the real-time gap
  of policy work); the rolling trend (each value the last of the trend of a fixed window).
}
\usage{
hp_trend(x, lambda = NULL, type = c("lambda", "frequency"), ..., freq = NULL,
         na.action = c("fail", "propagate", "omit"))
hp_trend_one_sided(x, lambda = NULL, type = c("lambda", "frequency"), ...,
                   freq = NULL, na.action = c("fail", "propagate", "omit"))
hp_trend_rolling(x, window, lambda = NULL, type = c("lambda", "frequency"), ...,
                 freq = NULL, na.action = c("fail", "propagate", "omit"))
}
\arguments{
  \item{x}{a numeric vector, a matrix (a series per column), a \code{ts}, or a \code{zoo} or
    \code{xts} series; at least 2 values.}
  \item{window}{the values in each window of the rolling trend, from 2 to the length of
    \code{x}.}
  \item{lambda, type, freq}{the smoothing, as for \code{\link{hp_filter}}: the weight
    \eqn{\lambda}{lambda} (by default from the series' frequency, \eqn{1600 (f/4)^4}{1600 (f /
    4)^4}), or with \code{type = "frequency"} a cut-off period in samples.}
  \item{...}{nothing else is taken.}
  \item{na.action}{as for \code{\link{hp_filter}}. Under \code{"propagate"} a missing value
    makes the whole two-sided trend \code{NA}, the one-sided trend \code{NA} from it on and
    every rolling window that holds it \code{NA}. Under \code{"omit"}, within the span from
    the first to the last present value, the two-sided trend bridges the gaps; value \eqn{i}
    of the one-sided trend is the last of the prefix's bridged trend (\code{NA} while the
    prefix does not determine it). Before the first and after the last present value the
    two-sided and one-sided results are \code{NA}. Each rolling window that holds a gap is
    solved over its own span, from its first present value to its last, with its interior
    gaps bridged (the toolkit's \code{quillane_hp_trend_rolling_omit}, as the Python
    package's \code{nan_policy = "omit"}): value \eqn{i} is that span's last trend value when
    \code{x[i]} is present and another value of the window is, else \code{NaN}; windows
    without a gap keep the plain rolling trend's bits. A series needs 2 values present, and
    \code{lambda = 0} is refused where a window holds a gap between two present values.}
}
\details{
  \code{hp_trend(x)} equals \code{fitted(hp_filter(x))}. Value \eqn{i} of
  \code{hp_trend_one_sided(x)} is, bit for bit, \code{hp_trend(x[1:i])[i]} (the first value is
  \code{x[1]} itself), all found in one linear pass. Value \eqn{i \ge}{i >=} \code{window} of
  \code{hp_trend_rolling(x, window)} is, bit for bit,
  \code{hp_trend(x[(i - window + 1):i])[window]}; the first \code{window - 1} values are
  \code{NA}. The rolling trend costs about \code{window} operations per value; every long
  call can be interrupted.
}
\value{The trend, of the class and shape of \code{x}, with its index, names and column names.}
\seealso{\code{\link{hp_filter}}}
\examples{
d <- read.csv(system.file("extdata", "macrodata.csv", package = "quillane"))
gdp <- ts(log(d$realgdp), start = c(1959, 1), frequency = 4)
gap <- gdp - hp_trend_one_sided(gdp)     # the real-time output gap
tail(gap)
tail(hp_trend_rolling(gdp, 40))
panel <- ts(log(as.matrix(d[, c("realgdp", "realcons", "realinv")])), start = 1959,
            frequency = 4)
head(hp_trend(panel))                    # three series in one call
}
\keyword{ts}
\keyword{smooth}
