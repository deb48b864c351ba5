// tabrel_bench [--verbose] [NAME...] prints "name ratio limit ok|short" for the named benchmarks, or for
// all, and fails when one is short. --verbose adds the two costs on the error stream.

#include <QApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Reads the counters that record() in ratio.cpp leaves: "limit" is there for any run, "ours" and
// "reference" only after a successful measurement. Otherwise the label holds the reason.
class RatioReporter : public benchmark::BenchmarkReporter
{
public:
    explicit RatioReporter(bool verbose) : m_verbose(verbose) {}

    bool ReportContext(const Context &) override { return true; }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            report(run);
    }
    bool allWithinLimits() const { return m_allWithinLimits; }

private:
    void report(const Run &run)
    {
        const char *name = run.run_name.function_name.c_str();
        const double limit = run.counters.at("limit");
        // NaN is not within any limit, so a benchmark that failed comes out as "short".
        double ratio = qQNaN();
        if (run.counters.contains("ours")) {
            const double ours = run.counters.at("ours");
            const double reference = run.counters.at("reference");
            ratio = ours / reference;
            if (m_verbose)
                std::fprintf(stderr, "%s: %g against %g\n", name, ours, reference);
        } else {
            std::fprintf(stderr, "%s: %s\n", name, run.report_label.c_str());
        }
        const bool within = ratio <= limit;
        std::printf("%s %.3f %g %s\n", name, ratio, limit, within ? "ok" : "short");
        // Shows the line at once even when the output goes to a pipe.
        std::fflush(stdout);
        m_allWithinLimits &= within;
    }

    bool m_verbose;
    bool m_allWithinLimits = true;
};

} // namespace

int main(int argc, char **argv)
{
    // Takes the library's own flags out of argv, so that they are not read as benchmark names
    // below.
    benchmark::Initialize(&argc, argv);
    // Must precede the QApplication, which picks its platform when it is constructed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    QStringList names = application.arguments().mid(1);
    RatioReporter reporter(names.removeAll("--verbose") > 0);
    if (names.isEmpty())
        names << "[^/]+";
    bool allFound = true;
    // The fixed iteration count puts "/iterations:1" after a registered name. Matching up to the
    // slash lets "save" run without "save_new_products". A name that matches nothing gives 0 and
    // fails the program, while the names after it still run.
    for (const QString &name : names)
        allFound &= benchmark::RunSpecifiedBenchmarks(&reporter, "^" + name.toStdString() + "/") > 0;
    return allFound && reporter.allWithinLimits() ? 0 : 1;
}
