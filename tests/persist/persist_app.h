// The backend started on the fake desktop over a data directory that the test fills first.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/run.h"
#include "data_files.h"
#include "fake_desktop.h"
#include "persist/persist_lock.h"

namespace quillmar::testing {

class PersistApp {
 public:
  // Files put into `dir` before start() are what the start-up load finds.
  DataDir dir;

  void start() {
    desktop_ = std::make_unique<FakeDesktop>();
    app::run(*desktop_);
  }
  FakeDesktop& desktop() { return *desktop_; }
  FakeDesktop* operator->() { return desktop_.get(); }

  desktop::Reply invoke(const std::string& name, const std::string& args = "{}") {
    auto reply = desktop_->invoke(name, args);
    expect_lock_free();
    return reply;
  }
  desktop::Reply invoke_raw(const std::string& name, std::string body,
                            desktop::Headers headers = {}) {
    auto reply = desktop_->invoke_raw(name, std::move(body), std::move(headers));
    expect_lock_free();
    return reply;
  }
  nlohmann::json load_state() {
    auto reply = invoke("load_state");
    EXPECT_EQ(reply.kind, desktop::Reply::Kind::Json) << reply.data;
    return nlohmann::json::parse(reply.data, nullptr, false);
  }

 private:
  // Every command gives PersistLock back, whatever happened.
  void expect_lock_free() {
    auto& lock = desktop_->state<persist::PersistLock>().mutex;
    EXPECT_TRUE(lock.try_lock());
    lock.unlock();
  }
  std::unique_ptr<FakeDesktop> desktop_;
};

}  // namespace quillmar::testing
