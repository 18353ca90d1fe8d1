// A fresh data folder per test, fixed as the run's data folder and removed
// afterwards. Tests run in parallel processes, so the name carries the pid.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/data_dir.hpp"

namespace tp::testing {

class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("tp_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        set_data_dir(root_);
    }
    void TearDown() override {
        set_data_dir(std::nullopt);
        std::filesystem::remove_all(root_);
    }

    std::filesystem::path logs() const { return root_ / "logs"; }

    static std::string read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write(const std::filesystem::path& p, const std::string& text) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

    std::filesystem::path root_;
};

}  // namespace tp::testing
