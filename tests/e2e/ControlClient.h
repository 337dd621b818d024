#pragma once

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace e2e {

/// How long the client waits for an answer or for the process to end; generous
/// because the sanitizer build runs the executable several times slower.
inline constexpr std::chrono::seconds kTimeout{60};

/// A fresh folder under the system's temporary folder, removed on destruction.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "snoutdash_e2e_XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// Runs the game executable with `args` and talks to it over its standard
/// input and output, one line each way. Standard error goes to a file, so a
/// chatty log can never block the process.
class ControlClient {
 public:
  ControlClient(const std::string& executable, const std::vector<std::string>& args,
                const std::filesystem::path& stderrFile)
      : stderrFile_(stderrFile) {
    // Writing to a process that has died must fail the test, not kill it.
    std::signal(SIGPIPE, SIG_IGN);
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0) return;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
      close(toChild[0]);
      close(toChild[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argvText{executable};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argvText) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, executable.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
  }

  ~ControlClient() {
    closeInput();
    if (pid_ > 0 && !exited_) {
      if (!waitForExit()) kill(pid_, SIGKILL);
      if (!exited_) waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }

  ControlClient(const ControlClient&) = delete;
  ControlClient& operator=(const ControlClient&) = delete;

  bool started() const { return pid_ > 0 && in_ >= 0 && out_ >= 0; }
  pid_t pid() const { return pid_; }

  /// Sends one line (a newline is added).
  bool send(const std::string& line) {
    if (in_ < 0) return false;
    std::string data = line + "\n";
    size_t done = 0;
    while (done < data.size()) {
      ssize_t n = write(in_, data.data() + done, data.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  /// The next line of standard output, without its newline; nullopt at the
  /// end of output or after the timeout.
  std::optional<std::string> readLine() {
    auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (true) {
      if (auto newline = buffer_.find('\n'); newline != std::string::npos) {
        std::string line = buffer_.substr(0, newline);
        buffer_.erase(0, newline + 1);
        return line;
      }
      if (out_ < 0 || eof_) return std::nullopt;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd ready{out_, POLLIN, 0};
      int polled = poll(&ready, 1, static_cast<int>(left.count()));
      if (polled < 0 && errno == EINTR) continue;
      if (polled <= 0) return std::nullopt;
      char chunk[4096];
      ssize_t n = read(out_, chunk, sizeof(chunk));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        eof_ = true;
        continue;
      }
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

  /// Sends a raw line and parses the answer line; a JSON "discarded" value
  /// when no line came back or it was not JSON.
  nlohmann::json askLine(const std::string& line) {
    if (!send(line)) return nlohmann::json(nlohmann::json::value_t::discarded);
    auto answer = readLine();
    lastAnswer_ = answer.value_or("<no answer>");
    if (!answer) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(*answer, nullptr, false);
  }
  nlohmann::json ask(const nlohmann::json& request) { return askLine(request.dump()); }
  /// The raw text of the last answer (for failure messages).
  const std::string& lastAnswer() const { return lastAnswer_; }

  /// Closes the process's standard input (its end of input).
  void closeInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
  }

  /// Waits for the process to end; its exit status, or nullopt when it was
  /// killed by a signal or did not end within the timeout.
  std::optional<int> exitStatus() {
    if (!exited_ && !waitForExit()) return std::nullopt;
    if (!WIFEXITED(status_)) return std::nullopt;
    return WEXITSTATUS(status_);
  }

  /// What the process wrote to standard error so far.
  std::string stderrText() const {
    std::ifstream file(stderrFile_);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

 private:
  bool waitForExit() {
    if (pid_ <= 0) return false;
    auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
      pid_t done = waitpid(pid_, &status_, WNOHANG);
      if (done == pid_) {
        exited_ = true;
        return true;
      }
      if (done < 0 && errno != EINTR) return false;
      usleep(10'000);
    }
    return false;
  }

  std::filesystem::path stderrFile_;
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  bool eof_ = false;
  bool exited_ = false;
  int status_ = 0;
  std::string buffer_;
  std::string lastAnswer_;
};

/// The command line of a control session on a fresh data folder.
inline std::vector<std::string> controlArgs(const std::filesystem::path& dataDir) {
  return {"--headless", "--control", "--data-dir", dataDir.string(), "--seed", "1"};
}

/// Runs the executable to its end with no input; its exit status (nullopt when
/// it was killed or hung) and what it wrote on both outputs.
struct RunResult {
  std::optional<int> status;
  std::string out;
  std::string err;
};

inline RunResult runToEnd(const std::string& executable, const std::vector<std::string>& args,
                          const std::filesystem::path& stderrFile) {
  ControlClient client(executable, args, stderrFile);
  RunResult result;
  client.closeInput();
  while (auto line = client.readLine()) result.out += *line + "\n";
  result.status = client.exitStatus();
  result.err = client.stderrText();
  return result;
}

}  // namespace e2e
