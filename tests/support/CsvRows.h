// The records of a values file as the recording writes it: RFC 4180 without
// quoted fields, each record ended by CR LF (checked).
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using CsvRecords = std::vector<std::vector<std::string>>;

inline CsvRecords CsvRows(const std::string& text) {
    CsvRecords rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.back(), '\r');
        line.pop_back();
        std::vector<std::string>& cells = rows.emplace_back();
        std::istringstream fields(line + ",");
        for (std::string cell; std::getline(fields, cell, ',');) {
            cells.push_back(cell);
        }
    }
    return rows;
}
