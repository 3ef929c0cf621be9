// How often the harmonic model finds the frequency that generated a series, with and without
// the frequency cross-check, and what the cross-check costs; the measurement behind its
// constants (poor-fit share, peak ratio, padding of the periodogram grid).
//
// A harmonic counts as found when its frequency lies within half a Fourier bin, pi / N, of the
// generating one. Families of series, one harmonic at tolerance 1e-6 unless said otherwise:
//   clean    3 cos(2 pi k / 20) + 5, N = 256 .. 65536;
//   noisy    5 + cos(omega k + phase) + noise of deviation sigma, N log-uniform in 50 .. 20000,
//            period 2 pi / omega log-uniform in 4 .. 0.3 N, sigma 0.1, 0.5, 1, 2;
//   two-tone 5 + cos(omega1 k + p1) + 0.6 cos(omega2 k + p2) + noise 0.3, two harmonics, both
//            to be found (the periods at least four bins apart), N log-uniform in 200 .. 20000;
//   sunspots the yearly record (argument 1), six harmonics: the periods found.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harmonic/estimate_frequency.h"
#include "harmonic/harmonic_model.h"
#include "harmonic/periodogram_peak.h"

namespace {

using quillane::CrossCheckRule;
using quillane::HarmonicTrace;

// Builds a fixed list of synthetic series, fits each one under each rule and prints how the rules
// compare. Worker threads claim cases through an atomic counter, run the rules of a case one after
// another and store the results by case and rule; main prints only after joining them. Rule 0,
// with the check off, is the baseline for model bits and run times, and rule 1 is the model's
// default rule, so the order of the rule list matters. The yearly record is fitted last, on the
// main thread.
constexpr double pi = 3.141592653589793;
constexpr double tolerance = 1e-6;
// Run times are taken while this many threads compete for the machine, so the report prints them
// only as ratios between runs of the same cases.
constexpr unsigned workers = 4;

// One generated series with its known answer. The family number is also the index into
// familyNames: 0 is clean, 1 to 4 are the noise levels and 5 is two-tone.
struct Case {
  std::vector<double> series;
  std::vector<double> frequencies;  // the generating ones
  std::int32_t harmonics = 1;
  int family = 0;
};

struct Rule {
  const char* name;
  CrossCheckRule rule;
};

// The list position is part of the contract: main reads index 0 as the baseline and index 1 as the
// model's own rule. The later entries each change one setting from share 0.25, ratio 1.5, pad 2,
// so a difference in their rows can be put down to that setting.
std::vector<Rule> rules() {
  auto make = [](double share, double ratio, std::int32_t pad, bool enabled) {
    CrossCheckRule r;
    r.poorShare = share;
    r.peakRatio = ratio;
    r.padFactor = pad;
    r.enabled = enabled;
    return r;
  };
  // The second entry takes its values from the defaults of CrossCheckRule, while its label is
  // plain text and has to be edited by hand when those defaults change.
  return {{"defined (no check)", make(0.25, 1.5, 4, false)},
          {"model: share .25 ratio 1.5 pad 2", CrossCheckRule{}},
          {"share .25 ratio 1.2 pad 2", make(0.25, 1.2, 2, true)},
          {"share .25 ratio 2 pad 2", make(0.25, 2.0, 2, true)},
          {"share .25 ratio 3 pad 2", make(0.25, 3.0, 2, true)},
          {"share .10 ratio 1.5 pad 2", make(0.10, 1.5, 2, true)},
          {"share .50 ratio 1.5 pad 2", make(0.50, 1.5, 2, true)},
          {"share .25 ratio 1.5 pad 1", make(0.25, 1.5, 1, true)},
          {"share .25 ratio 1.5 pad 4", make(0.25, 1.5, 4, true)},
          {"share .25 ratio 1.5 pad 8", make(0.25, 1.5, 8, true)}};
}

// The result of one case under one rule. Pass counts are sums over the harmonics of the case, and
// the model is kept only until it has been compared with the baseline.
struct Outcome {
  bool found = false;
  bool restarted = false;
  bool triggered = false;  // a restart ran
  std::int32_t restartPasses = 0;
  std::int32_t passes = 0;
  double seconds = 0.0;
  bool sameBits = true;  // the model has the bits of the defined one
  std::vector<double> model;
  std::vector<double> frequencies;
};

bool allFound(const std::vector<double>& truth, const std::vector<double>& found, std::size_t n) {
  const double halfBin = pi / static_cast<double>(n);
  std::vector<bool> used(found.size(), false);
  for (double t : truth) {
    bool hit = false;
    for (std::size_t h = 0; h < found.size(); ++h) {
      if (!used[h] && std::fabs(found[h] - t) < halfBin) {
        used[h] = hit = true;
        break;
      }
    }
    if (!hit) return false;
  }
  return true;
}

Outcome run(const Case& c, const CrossCheckRule& rule) {
  Outcome out;
  const auto n = static_cast<std::int32_t>(c.series.size());
  out.model.resize(c.series.size());
  std::vector<HarmonicTrace> traces(static_cast<std::size_t>(c.harmonics));
  // The output buffers are allocated before the clock starts, so the time covers the model call
  // and not the setup.
  const auto start = std::chrono::steady_clock::now();
  quillane::buildHarmonicModel(n, c.harmonics, tolerance, c.series.data(), out.model.data(),
                               traces.data(), rule);
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (const HarmonicTrace& t : traces) {
    out.frequencies.push_back(t.frequency);
    out.restarted = out.restarted || t.check.restarted;
    // A restart of a single harmonic marks the whole case as triggered, which moves it from the
    // untriggered time sums to the restart statistics in main.
    out.triggered = out.triggered || t.check.restartPasses > 0;
    out.restartPasses += t.check.restartPasses;
    out.passes += t.check.passes;
  }
  out.found = allFound(c.frequencies, out.frequencies, c.series.size());
  return out;
}

// The ratio of the residual's periodogram peak to the periodogram at the defined frequency,
// for the first harmonic (residual: series minus its mean), on the model's grid.
double peakRatio(const Case& c, const HarmonicTrace& first) {
  const std::size_t n = c.series.size();
  const std::int64_t length = quillane::periodogramLength(static_cast<std::int32_t>(n));
  double mean = 0.0;
  for (double v : c.series) mean += v;
  mean /= static_cast<double>(n);
  std::vector<double> grid(static_cast<std::size_t>(length), 0.0);
  // Only the first n cells are written; the rest stay zero and serve as padding, so the grid
  // length must be at least n.
  for (std::size_t j = 0; j < n; ++j) grid[j] = c.series[j] - mean;
  const quillane::PeriodogramPeak peak = quillane::periodogramPeak(grid.data(), length);
  const double q = first.check.fit.cosMoment, p = first.check.fit.sinMoment;
  const double at = q * q + p * p;
  // The peak power is divided by 4 n squared, 262144 for n = 256, before it is set against the
  // squared moments. A result near 1 means the defined frequency is about as strong as the highest
  // peak.
  return peak.power / (4.0 * static_cast<double>(n) * static_cast<double>(n)) / at;
}

// All random draws come from one engine in a fixed order, so changing a count or inserting a draw
// alters every random series after it. The list holds 9 clean, 4000 single-tone and 600 two-tone
// cases, 4609 in total.
std::vector<Case> makeCases() {
  std::vector<Case> cases;
  for (std::int32_t n = 256; n <= 65536; n *= 2) {
    Case c;
    c.family = 0;
    for (std::int32_t k = 0; k < n; ++k) {
      c.series.push_back(3.0 * std::cos(2.0 * pi * k / 20.0) + 5.0);
    }
    c.frequencies = {2.0 * pi / 20.0};
    cases.push_back(std::move(c));
  }
  // The seed fixes the engine's raw output, but the standard leaves the algorithms of the
  // distributions open, so another standard library may produce different series.
  std::mt19937_64 engine(20261222);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Equal ratios are equally likely: between 50 and 20000 a draw of 0.5 gives 50 * sqrt(400) =
  // 1000, the geometric middle.
  auto logUniform = [&](double lo, double hi) { return lo * std::pow(hi / lo, unit(engine)); };
  const double sigmas[] = {0.1, 0.5, 1.0, 2.0};
  for (int s = 0; s < 4; ++s) {
    std::normal_distribution<double> noise(0.0, sigmas[s]);
    for (int i = 0; i < 1000; ++i) {
      Case c;
      c.family = 1 + s;
      const auto n = static_cast<std::int32_t>(logUniform(50.0, 20000.0));
      // With n at least 50 the upper period is at least 15, so the range stays above its lower end
      // of 4. A period of at most 0.3 n also leaves more than three full cycles in the series.
      const double omega = 2.0 * pi / logUniform(4.0, 0.3 * n);
      const double phase = 2.0 * pi * unit(engine);
      for (std::int32_t k = 0; k < n; ++k) {
        c.series.push_back(5.0 + std::cos(omega * k + phase) + noise(engine));
      }
      c.frequencies = {omega};
      cases.push_back(std::move(c));
    }
  }
  std::normal_distribution<double> noise(0.0, 0.3);
  for (int i = 0; i < 600; ++i) {
    Case c;
    c.family = 5;
    c.harmonics = 2;
    const auto n = static_cast<std::int32_t>(logUniform(200.0, 20000.0));
    double omega1, omega2;
    // Both periods are drawn again until the frequencies differ by four bins of 2 pi / n, which is
    // 0.1257 for n = 200. Closer tones would make it unclear which harmonic found which.
    do {
      omega1 = 2.0 * pi / logUniform(4.0, 0.3 * n);
      omega2 = 2.0 * pi / logUniform(4.0, 0.3 * n);
    } while (std::fabs(omega1 - omega2) < 4.0 * 2.0 * pi / n);
    const double p1 = 2.0 * pi * unit(engine), p2 = 2.0 * pi * unit(engine);
    for (std::int32_t k = 0; k < n; ++k) {
      c.series.push_back(5.0 + std::cos(omega1 * k + p1) + 0.6 * std::cos(omega2 * k + p2) +
                         noise(engine));
    }
    c.frequencies = {omega1, omega2};
    cases.push_back(std::move(c));
  }
  return cases;
}

const char* familyNames[] = {"clean 3cos(2pi k/20)+5", "noise 0.1", "noise 0.5",
                             "noise 1",                "noise 2",   "two-tone"};
// Has to equal the number of entries in familyNames and cover each family number that makeCases
// assigns; the loops in main rely on it.
constexpr int families = 6;

// Gives the unit in which main expresses the extra cost of a restart, measured on the same series
// so that its length cancels out.
double onePassSeconds(const Case& c) {
  const auto n = static_cast<std::int32_t>(c.series.size());
  std::vector<double> model(c.series.size(), 0.0), scratch(c.series.size());
  double cells[4];
  // The fields are filled by position, and the pointers refer to local storage that must outlive
  // the iterateFrequency call.
  const quillane::HarmonicWork work{n, 1.0 / n, std::nan(""), 1, &cells[0], &cells[1],
                                    &cells[2], &cells[3], scratch.data(), c.series.data(),
                                    model.data()};
  const auto start = std::chrono::steady_clock::now();
  quillane::iterateFrequency(work, {2.0, 20});
  // The divisor repeats the 20 passed to iterateFrequency above; change both together.
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 20.0;
}

void sunspots(const char* path) {
  std::ifstream in(path);
  if (!in) {
    std::printf("\nsunspots: cannot read %s\n", path);
    return;
  }
  std::string line;
  // The first line is dropped as a heading, so a file without one would lose its first year.
  std::getline(in, line);
  std::vector<double> values;
  while (std::getline(in, line)) {
    const std::size_t comma = line.find(',');
    // Lines without a comma are skipped. The number after the first comma is taken, so "1700,5.0"
    // gives 5; text there that is not a number makes std::stod throw, and nothing here catches it.
    if (comma != std::string::npos) values.push_back(std::stod(line.substr(comma + 1)));
  }
  std::printf("\nsunspots, %zu years, six harmonics, tolerance 1e-6: period in years "
              "(passes, restart passes, share of the remaining variance)\n",
              values.size());
  // The same record is fitted twice, with only the enabled flag changed, so the two printed rows
  // differ by the check alone.
  for (bool enabled : {false, true}) {
    CrossCheckRule rule;
    rule.enabled = enabled;
    std::vector<double> model(values.size());
    std::vector<HarmonicTrace> traces(6);
    quillane::buildHarmonicModel(static_cast<std::int32_t>(values.size()), 6, tolerance,
                                 values.data(), model.data(), traces.data(), rule);
    std::printf("  %-10s", enabled ? "checked" : "defined");
    for (const HarmonicTrace& t : traces) {
      // Samples are one year apart, so 2 pi / frequency is directly a period in years: 0.5712
      // prints as 11.0.
      std::printf(" %.1f (%d, %d, %.2f)", 2.0 * pi / t.frequency, t.check.passes,
                  t.check.restartPasses, t.check.fit.explained / t.check.fit.residualVariance);
    }
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Case> cases = makeCases();
  const std::vector<Rule> studied = rules();
  const std::size_t caseCount = cases.size(), ruleCount = studied.size();
  // Sized in full before the threads start. Each worker writes only the slots of the case it
  // claimed, so no lock is needed as long as these vectors are not resized.
  std::vector<std::vector<Outcome>> outcomes(caseCount, std::vector<Outcome>(ruleCount));
  std::vector<double> ratios(caseCount, 0.0), passSeconds(caseCount, 0.0);

  std::atomic<std::size_t> next{0};
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < workers; ++w) {
    pool.emplace_back([&] {
      // Each fetch hands out an index once, so a worker that finishes short series simply takes
      // more. Every worker stops on its first index past the end, which leaves the counter at 4613
      // for 4609 cases and four workers.
      for (std::size_t i = next++; i < caseCount; i = next++) {
        for (std::size_t r = 0; r < ruleCount; ++r) {
          outcomes[i][r] = run(cases[i], studied[r].rule);
        }
        // A separate fit with one harmonic and no check supplies the moments for peakRatio, since
        // Outcome does not keep them and two-tone cases are otherwise fitted with two harmonics.
        std::vector<HarmonicTrace> first(1);
        std::vector<double> model(cases[i].series.size());
        CrossCheckRule off;
        off.enabled = false;
        quillane::buildHarmonicModel(static_cast<std::int32_t>(model.size()), 1, tolerance,
                                     cases[i].series.data(), model.data(), first.data(), off);
        ratios[i] = peakRatio(cases[i], first[0]);
        passSeconds[i] = onePassSeconds(cases[i]);
        for (Outcome& o : outcomes[i]) {
          // Compares bytes rather than values, so even a change in the last bit or in the sign of
          // a zero counts as different.
          o.sameBits = std::memcmp(o.model.data(), outcomes[i][0].model.data(),
                                   o.model.size() * sizeof(double)) == 0;
        }
        // Needs its own loop: clearing inside the previous one would empty the baseline model
        // before the other rules were compared with it. Dropping the models here keeps memory
        // down, as the longest case holds ten of 524288 bytes each.
        for (Outcome& o : outcomes[i]) o.model = {};
      }
    });
  }
  // Joining makes the workers' writes visible to this thread; nothing below may read the outcomes
  // earlier.
  for (std::thread& t : pool) t.join();

  std::printf("cases found (frequency within pi/N of the generating one), by rule and family\n");
  std::printf("%-34s", "rule");
  for (int f = 0; f < families; ++f) std::printf(" %22s", familyNames[f]);
  std::printf(" %10s\n", "all");
  for (std::size_t r = 0; r < ruleCount; ++r) {
    std::printf("%-34s", studied[r].name);
    int allHit = 0, all = 0;
    for (int f = 0; f < families; ++f) {
      int hit = 0, total = 0;
      for (std::size_t i = 0; i < caseCount; ++i) {
        if (cases[i].family != f) continue;
        ++total;
        hit += outcomes[i][r].found ? 1 : 0;
      }
      allHit += hit;
      all += total;
      std::printf(" %11d/%4d %5.1f%%", hit, total, 100.0 * hit / total);
    }
    // This share weights families by their number of cases, so the 4000 single-tone noise cases
    // make up about 87 percent of it.
    std::printf(" %9.2f%%\n", 100.0 * allHit / all);
  }

  std::printf("\nclean series by length (defined / checked): ");
  for (std::size_t i = 0; i < caseCount; ++i) {
    if (cases[i].family != 0) continue;
    std::printf(" %zu:%s/%s", cases[i].series.size(), outcomes[i][0].found ? "yes" : "no",
                outcomes[i][1].found ? "yes" : "no");
  }
  std::printf("\n");

  // The defined iteration's successes must keep their bits: the check restarts none of them.
  int definedHits = 0, changed = 0, regressions = 0;
  for (std::size_t i = 0; i < caseCount; ++i) {
    if (outcomes[i][0].found) {
      ++definedHits;
      if (!outcomes[i][1].sameBits) {
        ++changed;
        // Setting the variable to any value, even an empty one, turns the detail lines on.
        if (std::getenv("STUDY_DETAIL") != nullptr) {
          std::printf("  changed: family %d N %zu truth %.6g defined %.6g checked %.6g ratio %.3g\n",
                      cases[i].family, cases[i].series.size(), cases[i].frequencies[0],
                      outcomes[i][0].frequencies.back(), outcomes[i][1].frequencies.back(), ratios[i]);
        }
      }
      if (!outcomes[i][1].found) ++regressions;
    }
  }
  std::printf("\ndefined successes %d: model bits changed by the check %d, lost by the check %d\n",
              definedHits, changed, regressions);

  std::vector<double> hitRatios, missRatios;
  for (std::size_t i = 0; i < caseCount; ++i) {
    // Keeps the single-tone noise families only, so that the two distributions of ratios describe
    // the same kind of series.
    if (cases[i].family < 1 || cases[i].family > 4) continue;
    (outcomes[i][0].found ? hitRatios : missRatios).push_back(ratios[i]);
  }
  // Takes the vector by value, so sorting leaves the caller's order alone. Positions are truncated
  // without interpolation: with 1000 values the 1% figure is v[9], because 0.01 * 999 = 9.99.
  auto quantiles = [](std::vector<double> v, const char* label) {
    std::sort(v.begin(), v.end());
    // Has to come before the lambda is used, because v.size() - 1 wraps around for an empty
    // vector.
    if (v.empty()) return;
    auto at = [&](double q) { return v[static_cast<std::size_t>(q * (v.size() - 1))]; };
    std::printf("  %-22s %5zu cases: min %.3g  1%% %.3g  50%% %.3g  99%% %.3g  max %.3g\n", label,
                v.size(), at(0), at(0.01), at(0.5), at(0.99), at(1));
  };
  std::printf("\nperiodogram peak / periodogram at the defined frequency (one tone in noise):\n");
  quantiles(hitRatios, "defined found it");
  quantiles(missRatios, "defined missed it");

  // Starts at 1 because rule 0 is the baseline that the others are measured against.
  for (std::size_t r = 1; r < ruleCount; ++r) {
    std::vector<double> restartPasses, passEquivalents;
    double untriggeredChecked = 0.0, untriggeredDefined = 0.0;
    for (std::size_t i = 0; i < caseCount; ++i) {
      const Outcome& checked = outcomes[i][r];
      const Outcome& defined = outcomes[i][0];
      if (checked.triggered) {
        restartPasses.push_back(checked.restartPasses);
        // Extra time divided by the time of one pass: 5 ms more at 0.1 ms per pass counts as 50.
        // This covers all added work, not only the restart passes, and timing noise can push it
        // below zero.
        passEquivalents.push_back((checked.seconds - defined.seconds) / passSeconds[i]);
      } else {
        // Times are summed before dividing, so long series weigh more than short ones; a printed
        // 1.050 means the check added 5 percent where no restart ran.
        untriggeredChecked += checked.seconds;
        untriggeredDefined += defined.seconds;
      }
    }
    std::printf("\ncost of the check, rule %s (%u threads):\n", studied[r].name, workers);
    std::printf("  untriggered calls: checked / defined time %.3f\n",
                untriggeredChecked / untriggeredDefined);
    quantiles(restartPasses, "restart passes");
    quantiles(passEquivalents, "extra, in passes");
    const auto longRestarts = std::count_if(restartPasses.begin(), restartPasses.end(),
                                            [](double p) { return p > 100.0; });
    std::printf("  restarts of more than 100 passes: %ld\n", static_cast<long>(longRestarts));
    if (r == 1 && std::getenv("STUDY_DETAIL") != nullptr) {
      for (std::size_t i = 0; i < caseCount; ++i) {
        // Uses the same limit of 100 as the count above, so that the listed cases match the
        // printed number.
        if (outcomes[i][1].restartPasses > 100) {
          std::printf("  long restart: family %d N %zu passes %d restart %d found %d/%d\n",
                      cases[i].family, cases[i].series.size(), outcomes[i][1].passes,
                      outcomes[i][1].restartPasses, outcomes[i][0].found, outcomes[i][1].found);
        }
      }
    }
  }

  sunspots(argc > 1 ? argv[1] : "data/sunspots.csv");
  return 0;
}
