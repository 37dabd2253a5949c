#pragma once
// Console output and keys for unit tests: a sink that keeps the text and a scripted keyboard.

#include <cstdio>
#include <deque>
#include <string>

#include "platform/console.h"
#include "platform/keys.h"

/// Captures console output while it lives.
class CapturedConsole : public ConsoleSink {
 public:
  CapturedConsole() { previous_ = set_console_sink(this); }
  ~CapturedConsole() override { set_console_sink(previous_); }
  void out(std::string_view text) override { out_ += text; }
  void err(std::string_view text) override { err_ += text; }
  bool is_terminal() const override { return terminal_; }

  std::string out_;
  std::string err_;
  bool terminal_ = false;  // as if standard output were a terminal

 private:
  ConsoleSink* previous_;
};

/// Sends standard output's text to standard error while it lives, so that a death test can
/// match what a run printed before it ended.
class ConsoleToStderr : public ConsoleSink {
 public:
  ConsoleToStderr() { previous_ = set_console_sink(this); }
  ~ConsoleToStderr() override { set_console_sink(previous_); }
  void out(std::string_view text) override { err(text); }
  void err(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), stderr); }

 private:
  ConsoleSink* previous_;
};

/// The tests' one keyboard: serves the given key codes in order, then Esc forever, and is the
/// program's key source while it lives. A test that watches each key wait overrides before_read.
class ScriptedKeys : public KeySource {
 public:
  explicit ScriptedKeys(std::deque<int> keys) : keys_(std::move(keys)) {
    previous_ = set_key_source(this);
  }
  ~ScriptedKeys() override { set_key_source(previous_); }
  int read_key() override {
    ++reads_;
    before_read();
    if (keys_.empty()) return k_key_escape;
    int key = keys_.front();
    keys_.pop_front();
    return key;
  }
  std::deque<int> keys_;  // the codes still to serve
  int reads_ = 0;

 protected:
  /// Runs at every read, after reads_ has counted it and before the key is served.
  virtual void before_read() {}

 private:
  KeySource* previous_;
};
