\name{quillane-package}
\alias{quillane-package}
\alias{quillane}
\docType{package}
\title{Exact Hodrick-Prescott Trends, Harmonic Models and Deviation Bands}
\description{
  The Quillane library for R. The Hodrick-Prescott trend is the solution of a banded
  (pentadiagonal) system, found in time linear in the length of the series, so a filter of a
  million values takes milliseconds; every result is bit for bit that of the C library
  (\code{libquillane} and \code{libquillane_toolkit}), whose sources the package compiles with
  unfused floating-point arithmetic (no fused multiply-add, no fast-math).

  \code{\link{hp_filter}} returns an \code{"mFilter"} object like \pkg{mFilter}'s
  \code{hpfilter}; \code{\link{hp_trend}}, \code{\link{hp_trend_one_sided}} and
  \code{\link{hp_trend_rolling}} give the two-sided, real-time (expanding sample) and rolling
  trends of one series or of every column of a matrix or multi-column \code{ts};
  \code{\link{harmonic_model}} fits sinusoids and forecasts with \code{predict};
  \code{\link{sigma_bands}} draws deviation bands around a centre line, and
  \code{\link{bands_rolling}} and \code{\link{regression_channel}} the real-time bands of
  each trailing window. Vectors, matrices,
  \code{ts}, \code{zoo} and \code{xts} series come back in their own class with their index.
}
\keyword{package}
\keyword{ts}
