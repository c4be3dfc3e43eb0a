#pragma once
// The table writer: turns a readable table source into a data-table file.
//
// A source is a JSON array with one object per row; its keys are the row
// class's column names (tables, columns and their kinds in docs/tables.md)
// and its values are the values stored in the file: scaled columns hold the
// stored integers (an image PosX of 15 is read by the game as 1.5), boolean
// columns take true/false or an integer, the glossary's ScriptName is an
// integer. Every column must be given and nothing else. The file is the
// record count as a 32-bit little-endian integer, then the rows in source
// order, each column as the game's reader expects it: the column lists are
// the row classes' own (src/assets), so writer and reader cannot drift apart.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace avgtables {

using Bytes = std::vector<std::uint8_t>;

// The 24 table file names, in load order (the table list of
// src/assets/tables/DBTableFiles.h).
std::vector<std::string_view> TableFileNames();
bool IsTableFile(std::string_view fileName);

// The file of table `fileName` from `rows`; nullopt with `error` set when
// the table is unknown or a row does not fit its columns.
std::optional<Bytes> WriteTable(std::string_view fileName, const nlohmann::json& rows, std::string& error);

// The column names of table `fileName` in file order (a counted list gives
// its count column and its list column); empty for an unknown table.
std::vector<std::string> ColumnNames(std::string_view fileName);

}  // namespace avgtables
