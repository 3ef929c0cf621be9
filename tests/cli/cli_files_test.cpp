// Hostile files around the command: what stands at an output path (a device, a FIFO, a link,
// a file with its own mode, the input itself), input that fails partway, signals while the
// output is being written. Each case asserts the exit code, the message, and that nothing was
// lost: the input intact, an old output either kept whole or replaced whole, the thing at the
// path still what it was, and no temporary file left behind.
#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "run_command.h"

namespace quillane::testing {
namespace {

namespace fs = std::filesystem;

constexpr int inputError = 1;
constexpr int usageError = 2;
const char* const series = "v\n1\n2\n3\n5\n8\n13\n21\n";
// What `trend -p 4` of `series` begins with.
const char* const resultHeader = "v,trend\n1,";

struct Context {
  fs::path directory;
  std::string skip;  // set by a setup that cannot run here (and why)
  std::function<void()> whileRunning;
  rlim_t fileSizeLimit = RLIM_INFINITY;  // the command's RLIMIT_FSIZE
};

struct HostileCase {
  const char* name;
  std::function<void(Context&)> setUp;
  std::vector<std::string> arguments;  // after "trend -p 4"
  std::vector<std::string> environment;
  int exitCode;
  const char* message;  // a part of standard error; "" for none in particular
  std::function<void(const Context&, const CommandResult&)> nothingLost;
};

struct stat statusOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status;
}

void expectNoTemporaries(const fs::path& directory) {
  for (const auto& entry : fs::directory_iterator(directory)) {
    EXPECT_EQ(entry.path().filename().string().rfind(".quillane-", 0), std::string::npos)
        << "left behind: " << entry.path();
  }
}

void expectPreviousKept(const Context& context, const CommandResult&) {
  EXPECT_EQ(readText(context.directory / "out.csv"), "previous\n");
  EXPECT_EQ(readText(context.directory / "in.csv"), series);
}

void previousOutput(Context& context) { writeText(context.directory / "out.csv", "previous\n"); }

std::string largeSeries(int rows) {
  std::string text = "v\n";
  for (int i = 0; i < rows; ++i) text += std::to_string(i % 97) + ".125\n";
  return text;
}

std::vector<std::string> shim(std::vector<std::string> settings) {
  settings.push_back(std::string("LD_PRELOAD=") + QUILLANE_FAULT_SHIM_PATH);
  // A sanitizer runtime must otherwise come first among the loaded libraries.
  settings.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
  return settings;
}

HostileCase signalCase(const char* name, int signalNumber, std::vector<std::string> more = {}) {
  std::vector<std::string> settings{"QUILLANE_FAULT_PATH=.quillane-",
                                    "QUILLANE_FAULT_SIGNAL=" + std::to_string(signalNumber)};
  settings.insert(settings.end(), more.begin(), more.end());
  return {name, previousOutput, {"-o", "out.csv", "in.csv"}, shim(settings), 128 + signalNumber, "",
          expectPreviousKept};
}

// The same on a file system without unnamed files: the temporary has a name from the start.
HostileCase namedSignalCase(const char* name, int signalNumber, std::vector<std::string> more = {}) {
  more.push_back("QUILLANE_FAULT_NO_TMPFILE=1");
  return signalCase(name, signalNumber, more);
}

const char* const plantedTarget = "secret.csv";

// A sticky, world-writable directory "shared" (as /tmp is) holding the link planted.csv to
// ../secret.csv, a mode-600 file of ours, the link owned by `linkOwner`.
void plantLink(Context& context, uid_t linkOwner) {
  if (geteuid() != 0) {
    context.skip = "a link of another user needs root to make";
    return;
  }
  const fs::path shared = context.directory / "shared";
  ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  writeText(context.directory / plantedTarget, "previous\n");
  ASSERT_EQ(chmod((context.directory / plantedTarget).c_str(), 0600), 0);
  fs::create_symlink(fs::path("..") / plantedTarget, shared / "planted.csv");
  ASSERT_EQ(lchown((shared / "planted.csv").c_str(), linkOwner, static_cast<gid_t>(-1)), 0);
}

constexpr uid_t nobody = 65534;

// A POSIX access ACL in the kernel's extended-attribute form: owner rw-, user 4321 r--, group
// r--, mask r--, others ---.
std::string accessAcl() {
  std::string acl;
  const auto put = [&acl](std::uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k) acl += static_cast<char>((value >> (8 * k)) & 0xFF);
  };
  put(2, 4);
  const std::uint32_t undefined = 0xFFFFFFFF;
  const std::uint32_t entries[][3] = {{0x01, 6, undefined}, {0x02, 4, 4321}, {0x04, 4, undefined},
                                      {0x10, 4, undefined}, {0x20, 0, undefined}};
  for (const auto& entry : entries) {
    put(entry[0], 2);
    put(entry[1], 2);
    put(entry[2], 4);
  }
  return acl;
}

std::string attributeOf(const fs::path& path, const char* name) {
  std::string value(256, '\0');
  const ssize_t length = getxattr(path.c_str(), name, value.data(), value.size());
  if (length < 0) return "(none: " + std::string(std::strerror(errno)) + ")";
  value.resize(static_cast<std::size_t>(length));
  return value;
}

const HostileCase hostileCases[] = {
    {"character_device_written_in_place",
     [](Context& context) {
       if (geteuid() != 0) {
         context.skip = "mknod needs root; the device case runs only as root";
         return;
       }
       ASSERT_EQ(mknod((context.directory / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
     },
     {"-o", "null", "in.csv"}, {}, 0, "",
     [](const Context& context, const CommandResult&) {
       const struct stat status = statusOf(context.directory / "null");
       EXPECT_TRUE(S_ISCHR(status.st_mode));
       EXPECT_EQ(status.st_rdev, makedev(1, 3));
     }},
    {"full_device_reports_the_write_error", nullptr, {"-o", "/dev/full", "in.csv"}, {}, inputError,
     "/dev/full: write error: No space left on device",
     [](const Context&, const CommandResult&) {
       EXPECT_TRUE(S_ISCHR(statusOf("/dev/full").st_mode));
     }},
    {"fifo_written_in_place",
     [](Context& context) {
       const fs::path fifo = context.directory / "pipe";
       ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
       context.whileRunning = [fifo] {
         writeText(fifo.string() + ".read", readText(fifo));  // blocks until the writer closes
       };
     },
     {"-o", "pipe", "in.csv"}, {}, 0, "",
     [](const Context& context, const CommandResult&) {
       EXPECT_TRUE(S_ISFIFO(statusOf(context.directory / "pipe").st_mode));
       EXPECT_EQ(readText(context.directory / "pipe.read").rfind(resultHeader, 0), 0u);
     }},
    {"symbolic_link_followed_and_mode_kept",
     [](Context& context) {
       writeText(context.directory / "real.csv", "previous\n");
       fs::permissions(context.directory / "real.csv", fs::perms(0600));
       fs::create_symlink("real.csv", context.directory / "link.csv");
     },
     {"-o", "link.csv", "in.csv"}, {}, 0, "",
     [](const Context& context, const CommandResult&) {
       EXPECT_TRUE(S_ISLNK(statusOf(context.directory / "link.csv").st_mode));
       EXPECT_EQ(statusOf(context.directory / "real.csv").st_mode & 07777, 0600u);
       EXPECT_EQ(readText(context.directory / "real.csv").rfind(resultHeader, 0), 0u);
     }},
    {"dangling_link_creates_the_file_it_names",
     [](Context& context) { fs::create_symlink("new.csv", context.directory / "link.csv"); },
     {"-o", "link.csv", "in.csv"}, {}, 0, "",
     [](const Context& context, const CommandResult&) {
       EXPECT_TRUE(S_ISLNK(statusOf(context.directory / "link.csv").st_mode));
       EXPECT_EQ(readText(context.directory / "new.csv").rfind(resultHeader, 0), 0u);
     }},
    {"mode_of_a_replaced_file_kept",
     [](Context& context) {
       previousOutput(context);
       fs::permissions(context.directory / "out.csv", fs::perms(0640));
     },
     {"-o", "out.csv", "in.csv"}, {}, 0, "",
     [](const Context& context, const CommandResult&) {
       EXPECT_EQ(statusOf(context.directory / "out.csv").st_mode & 07777, 0640u);
       EXPECT_EQ(readText(context.directory / "out.csv").rfind(resultHeader, 0), 0u);
     }},
    {"owner_of_a_replaced_file_kept",
     [](Context& context) {
       if (geteuid() != 0) {
         context.skip = "only root may give the replacement another owner";
         return;
       }
       previousOutput(context);
       ASSERT_EQ(chown((context.directory / "out.csv").c_str(), 4321, 4322), 0);
     },
     {"-o", "out.csv", "in.csv"}, {}, 0, "",
     [](const Context& context, const CommandResult&) {
       const struct stat status = statusOf(context.directory / "out.csv");
       EXPECT_EQ(status.st_uid, 4321u);
       EXPECT_EQ(status.st_gid, 4322u);
       EXPECT_EQ(readText(context.directory / "out.csv").rfind(resultHeader, 0), 0u);
     }},
    {"dev_stdout_written_through_the_descriptor", nullptr, {"-o", "/dev/stdout", "in.csv"}, {}, 0, "",
     [](const Context&, const CommandResult& run) { EXPECT_EQ(run.out.rfind(resultHeader, 0), 0u); }},
    {"name_of_244_characters",
     nullptr, {"-o", std::string(240, 'n') + ".csv", "in.csv"}, {}, 0, "",
     [](const Context& context, const CommandResult&) {
       EXPECT_EQ(readText(context.directory / (std::string(240, 'n') + ".csv")).rfind(resultHeader, 0), 0u);
     }},
    {"read_error_partway",
     [](Context& context) { writeText(context.directory / "in.csv", largeSeries(100000)); },
     {"-o", "out.csv", "in.csv"}, shim({"QUILLANE_FAULT_PATH=in.csv", "QUILLANE_FAULT_READ_AFTER=100000"}),
     inputError, "in.csv: read error: Input/output error",
     [](const Context& context, const CommandResult&) {
       EXPECT_FALSE(fs::exists(context.directory / "out.csv"));
     }},
    {"close_error_of_the_output", previousOutput, {"-o", "out.csv", "in.csv"},
     shim({"QUILLANE_FAULT_PATH=.quillane-", "QUILLANE_FAULT_CLOSE=1"}), inputError,
     "out.csv: close error: Input/output error", expectPreviousKept},
    signalCase("sigterm_while_writing", SIGTERM),
    signalCase("sigint_while_writing", SIGINT),
    signalCase("sighup_while_writing", SIGHUP),
    // Signals beyond the usual three, and SIGKILL, which no handler sees: the temporary has no
    // name until the output is complete, so nothing is left.
    signalCase("sigquit_while_writing", SIGQUIT),
    signalCase("sigusr1_while_writing", SIGUSR1),
    signalCase("sigalrm_while_writing", SIGALRM),
    signalCase("sigkill_while_writing", SIGKILL),
    namedSignalCase("sigterm_while_writing_a_named_temporary", SIGTERM),
    namedSignalCase("sigusr2_while_writing_a_named_temporary", SIGUSR2),
    // A second signal while the first one's handler removes the named temporary waits until
    // the file is gone; the command ends by the first.
    namedSignalCase("second_signal_during_the_clean_up", SIGINT, {"QUILLANE_FAULT_UNLINK_SIGNAL=2"}),
    // Past the file size limit a write fails (EFBIG) instead of killing the command with
    // SIGXFSZ, and the previous file stays.
    {"file_size_limit_while_writing",
     [](Context& context) {
       previousOutput(context);
       writeText(context.directory / "in.csv", largeSeries(20000));
       context.fileSizeLimit = 64 * 1024;
     },
     {"-o", "out.csv", "in.csv"}, {}, inputError, "out.csv: write error: File too large",
     [](const Context& context, const CommandResult&) {
       EXPECT_EQ(readText(context.directory / "out.csv"), "previous\n");
     }},
    // The rule of the kernel's protected symlinks: a link another user planted in a sticky,
    // world-writable directory is not followed, even by root; the directory owner's is.
    {"link_planted_by_another_user_not_followed",
     [](Context& context) { plantLink(context, nobody); },
     {"-o", "shared/planted.csv", "in.csv"}, {}, inputError,
     "--output shared/planted.csv: the symbolic link shared/planted.csv belongs to another user in a "
     "sticky, world-writable directory: it is not followed",
     [](const Context& context, const CommandResult&) {
       EXPECT_EQ(readText(context.directory / plantedTarget), "previous\n");
       EXPECT_EQ(statusOf(context.directory / plantedTarget).st_mode & 07777, 0600u);
       EXPECT_TRUE(S_ISLNK(statusOf(context.directory / "shared" / "planted.csv").st_mode));
     }},
    {"link_of_the_directory_owner_followed",
     [](Context& context) { plantLink(context, 0); },
     {"-o", "shared/planted.csv", "in.csv"}, {}, 0, "",
     [](const Context& context, const CommandResult&) {
       EXPECT_EQ(readText(context.directory / plantedTarget).rfind(resultHeader, 0), 0u);
       EXPECT_EQ(statusOf(context.directory / plantedTarget).st_mode & 07777, 0600u);
     }},
    // A replaced file keeps its extended attributes, its POSIX ACL among them, as cp -a would.
    {"acl_and_extended_attributes_of_a_replaced_file_kept",
     [](Context& context) {
       previousOutput(context);
       const fs::path out = context.directory / "out.csv";
       const std::string acl = accessAcl();
       if (setxattr(out.c_str(), "user.origin", "kept", 4, 0) != 0 ||
           setxattr(out.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
         context.skip = std::string("this file system keeps no ACL or user attribute: ") + std::strerror(errno);
       }
     },
     {"-o", "out.csv", "in.csv"}, {}, 0, "",
     [](const Context& context, const CommandResult&) {
       const fs::path out = context.directory / "out.csv";
       EXPECT_EQ(readText(out).rfind(resultHeader, 0), 0u);
       EXPECT_EQ(attributeOf(out, "user.origin"), "kept");
       EXPECT_EQ(attributeOf(out, "system.posix_acl_access"), accessAcl());
       EXPECT_EQ(statusOf(out).st_mode & 07777, 0640u);
     }},
    {"plot_naming_the_input",
     [](Context& context) { writeText(context.directory / "data.svg", series); },
     {"--plot", "./data.svg", "data.svg"}, {}, usageError,
     "--plot ./data.svg names the input file",
     [](const Context& context, const CommandResult&) {
       EXPECT_EQ(readText(context.directory / "data.svg"), series);
     }},
    {"output_naming_the_input_through_a_hard_link",
     [](Context& context) { fs::create_hard_link(context.directory / "in.csv", context.directory / "same.csv"); },
     {"-o", "same.csv", "in.csv"}, {}, usageError, "--output same.csv names the input file",
     [](const Context& context, const CommandResult&) {
       EXPECT_EQ(readText(context.directory / "in.csv"), series);
     }},
    {"failed_output_leaves_the_chart_alone",
     [](Context& context) { writeText(context.directory / "chart.svg", "previous\n"); },
     {"--plot", "chart.svg", "-o", "missing/out.csv", "in.csv"}, {}, inputError,
     "missing/out.csv: cannot create a temporary file in missing",
     [](const Context& context, const CommandResult&) {
       EXPECT_EQ(readText(context.directory / "chart.svg"), "previous\n");
     }},
    {"chart_with_another_extension", nullptr, {"--plot", "out.png", "in.csv"}, {}, usageError,
     "--plot out.png: the chart is SVG",
     [](const Context& context, const CommandResult&) {
       EXPECT_FALSE(fs::exists(context.directory / "out.png"));
     }},
    {"directory_as_input", nullptr, {"."}, {}, inputError, ".: is a directory, not a CSV file", nullptr},
    // An empty name (an unset shell variable) is refused, not taken for standard output or
    // for no chart.
    {"empty_output_name", nullptr, {"-o", "", "in.csv"}, {}, usageError, "--output: the file name is empty",
     [](const Context&, const CommandResult& run) { EXPECT_EQ(run.out, ""); }},
    {"empty_chart_name", nullptr, {"--plot", "", "in.csv"}, {}, usageError, "--plot: the file name is empty",
     [](const Context&, const CommandResult& run) { EXPECT_EQ(run.out, ""); }},
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileFiles : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFiles, ExitCodeMessageAndNothingLost) {
  const HostileCase& c = GetParam();
  Context context{scratchDirectory(), "", nullptr, RLIM_INFINITY};
  writeText(context.directory / "in.csv", series);
  if (c.setUp) c.setUp(context);
  if (!context.skip.empty()) GTEST_SKIP() << context.skip;
  std::vector<std::string> arguments{"trend", "-p", "4"};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  std::thread helper;
  if (context.whileRunning) helper = std::thread(context.whileRunning);
  // The limit is inherited by the command; this process writes nothing large meanwhile.
  struct rlimit previousLimit {};
  getrlimit(RLIMIT_FSIZE, &previousLimit);
  if (context.fileSizeLimit != RLIM_INFINITY) {
    struct rlimit limit = previousLimit;
    limit.rlim_cur = context.fileSizeLimit;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  const CommandResult run = runQuillane(arguments, context.directory, "", c.environment);
  setrlimit(RLIMIT_FSIZE, &previousLimit);
  if (helper.joinable()) helper.join();
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  EXPECT_NE(run.err.find(c.message), std::string::npos) << "stderr: " << run.err;
  if (c.nothingLost) c.nothingLost(context, run);
  expectNoTemporaries(context.directory);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFiles, ::testing::ValuesIn(hostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Standard input closed, and standard output closed while it is the target.
TEST(StandardDescriptors, ClosedOnesHaveTheirOwnMessages) {
  const auto directory = scratchDirectory();
  writeText(directory / "in.csv", series);
  const CommandResult closedInput =
      runQuillane({"trend", "-p", "4", "-"}, directory, "", {}, "<&- >stdout.txt 2>stderr.txt");
  EXPECT_EQ(closedInput.exitCode, inputError);
  EXPECT_NE(closedInput.err.find("<stdin>: standard input is closed"), std::string::npos) << closedInput.err;
  const CommandResult closedOutput =
      runQuillane({"trend", "-p", "4", "in.csv"}, directory, "", {}, ">&- 2>stderr.txt");
  EXPECT_EQ(closedOutput.exitCode, inputError);
  EXPECT_NE(closedOutput.err.find("<stdout>: the descriptor is closed"), std::string::npos)
      << closedOutput.err;
  expectNoTemporaries(directory);
}

// What goes through the command's own text output (the help, the version, the demo's summary)
// meets a full or closed standard output as the results do: a message and exit status 1.
TEST(StandardDescriptors, HelpVersionAndDemoReportWriteErrors) {
  const auto directory = scratchDirectory();
  const std::vector<std::vector<std::string>> requests{
      {"--help"}, {"--version"}, {"trend", "--help"}, {"demo", "--plot", "chart.svg"}};
  const struct {
    const char* redirection;
    const char* message;
  } outputs[] = {{">/dev/full 2>stderr.txt", "<stdout>: write error: No space left on device"},
                 {">&- 2>stderr.txt", "<stdout>: the descriptor is closed: there is nowhere to write"}};
  for (const auto& request : requests) {
    for (const auto& output : outputs) {
      SCOPED_TRACE(request.front() + " " + output.redirection);
      const CommandResult run = runQuillane(request, directory, "", {}, output.redirection);
      EXPECT_EQ(run.exitCode, inputError) << run.err;
      EXPECT_NE(run.err.find(output.message), std::string::npos) << run.err;
      expectNoTemporaries(directory);
    }
  }
}

// Integer options are decimal whatever their leading zeros: -p 040 is period 40, not octal 32.
TEST(DecimalIntegers, LeadingZerosAreNotOctal) {
  const auto directory = scratchDirectory();
  writeText(directory / "in.csv", largeSeries(300));
  const struct {
    std::vector<std::string> padded, plain;
  } cases[] = {
      {{"trend", "-p", "040"}, {"trend", "-p", "40"}},
      {{"trend", "-p", "40", "--window", "060"}, {"trend", "-p", "40", "--window", "60"}},
      {{"regress", "--degree", "02", "--first", "0100", "--span", "010"},
       {"regress", "--degree", "2", "--first", "100", "--span", "10"}},
      {{"harmonic", "--harmonics", "003"}, {"harmonic", "--harmonics", "3"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> padded = c.padded, plain = c.plain;
    padded.push_back("in.csv");
    plain.push_back("in.csv");
    const CommandResult a = runQuillane(padded, directory);
    const CommandResult b = runQuillane(plain, directory);
    EXPECT_EQ(a.exitCode, 0) << a.err;
    EXPECT_EQ(a.out, b.out) << padded[1] << " " << padded[2];
  }
}

// The command run with standard error on a pseudo-terminal (standard output to a file):
// its exit code and everything the terminal received.
// `columns`: the terminal's width (0: the default of the pseudo-terminal, which says none);
// `outputToTerminal`: standard output goes to the same terminal.
CommandResult runOnTerminal(const std::vector<std::string>& arguments, const fs::path& directory,
                            const std::vector<std::string>& settings, unsigned short columns = 0,
                            bool outputToTerminal = false) {
  std::vector<std::string> words{QUILLANE_CLI_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // The settings replace inherited variables of the same name (getenv finds the first one, so
  // an inherited ASAN_OPTIONS would otherwise win over the shim's).
  std::vector<std::string> environment;
  for (char** at = environ; *at != nullptr; ++at) {
    const std::string inherited = *at;
    const std::string name = inherited.substr(0, inherited.find('=') + 1);
    bool replaced = false;
    for (const std::string& setting : settings) replaced = replaced || setting.rfind(name, 0) == 0;
    if (!replaced) environment.push_back(inherited);
  }
  environment.insert(environment.end(), settings.begin(), settings.end());
  std::vector<char*> argv, envp;
  for (std::string& word : words) argv.push_back(word.data());
  for (std::string& setting : environment) envp.push_back(setting.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  const std::string outPath = (directory / "stdout.txt").string();

  CommandResult result;
  int terminal = -1, device = -1;
  struct winsize size {};
  size.ws_row = 24;
  size.ws_col = columns;
  if (openpty(&terminal, &device, nullptr, nullptr, columns == 0 ? nullptr : &size) != 0) {
    ADD_FAILURE() << "openpty: " << std::strerror(errno);
    return result;
  }
  const pid_t child = fork();
  if (child == 0) {
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = ::open("/dev/null", O_RDONLY);
    if (out < 0 || in < 0 || chdir(directory.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(outputToTerminal ? device : out, 1);
    dup2(device, 2);
    ::close(terminal);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  ::close(device);
  char buffer[4096];
  for (;;) {  // until the last holder of the terminal's other side closes it (EIO)
    const ssize_t got = ::read(terminal, buffer, sizeof buffer);
    if (got > 0) {
      result.err.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(terminal);
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = readText(directory / "stdout.txt");
  return result;
}

// The progress bar appears on a terminal once the run has gone on for about a second (the
// reads are slowed down so that this one takes longer whatever the machine), is erased at
// the end, and never appears when standard error is a file.
TEST(ProgressBar, DrawnOnATerminalOnly) {
  const auto directory = scratchDirectory();
  writeText(directory / "in.csv", largeSeries(100000));  // about 13 reads of 64 kB
  const std::vector<std::string> arguments{"trend", "-p", "40", "in.csv"};
  const std::vector<std::string> slowReads =
      shim({"QUILLANE_FAULT_PATH=in.csv", "QUILLANE_FAULT_READ_DELAY_MS=120"});

  const CommandResult onTerminal = runOnTerminal(arguments, directory, slowReads);
  EXPECT_EQ(onTerminal.exitCode, 0) << onTerminal.err;
  EXPECT_EQ(onTerminal.out.rfind("v,trend\n", 0), 0u);
  EXPECT_NE(onTerminal.err.find("\rreading in.csv ["), std::string::npos) << onTerminal.err;
  EXPECT_NE(onTerminal.err.find("%"), std::string::npos) << onTerminal.err;
  ASSERT_FALSE(onTerminal.err.empty());
  EXPECT_EQ(onTerminal.err.back(), '\r') << "the bar is not erased: " << onTerminal.err;
  EXPECT_EQ(onTerminal.err.find("quillane:"), std::string::npos) << onTerminal.err;

  const CommandResult toFile = runQuillane(arguments, directory, "", slowReads);
  EXPECT_EQ(toFile.exitCode, 0) << toFile.err;
  EXPECT_EQ(toFile.out, onTerminal.out);
  EXPECT_EQ(toFile.err, "");
}

// On a narrow terminal each redraw stays short of the last column (so it never wraps); with
// standard output on the same terminal no bar is drawn into the results.
TEST(ProgressBar, FitsNarrowTerminalsAndKeepsOutOfTheResults) {
  const auto directory = scratchDirectory();
  writeText(directory / "in.csv", largeSeries(100000));
  const std::vector<std::string> slowReads =
      shim({"QUILLANE_FAULT_PATH=in.csv", "QUILLANE_FAULT_READ_DELAY_MS=120"});
  for (unsigned short columns : {40, 20, 12, 3}) {
    SCOPED_TRACE(columns);
    const CommandResult run =
        runOnTerminal({"trend", "-p", "40", "in.csv"}, directory, slowReads, columns);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    if (columns >= 12) EXPECT_NE(run.err.find('%'), std::string::npos) << run.err;
    std::size_t start = 0;
    for (std::size_t at = run.err.find('\r'); at != std::string::npos; at = run.err.find('\r', start)) {
      EXPECT_LT(at - start, columns) << "a redraw as wide as the terminal: " << run.err.substr(start, at - start);
      start = at + 1;
    }
    EXPECT_EQ(run.err.find('\n'), std::string::npos) << run.err;
  }
  const CommandResult together =
      runOnTerminal({"trend", "-p", "40", "in.csv"}, directory, slowReads, 80, true);
  EXPECT_EQ(together.exitCode, 0);
  EXPECT_EQ(together.err.find('['), std::string::npos) << "a bar among the results";
  EXPECT_NE(together.err.find("v,trend"), std::string::npos);
}

}  // namespace
}  // namespace quillane::testing
