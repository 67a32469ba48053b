// replace_file: a file replaced whole, its permission bits kept, and after a
// failure the old file as it was and no temporary file left beside it; and
// finish_replacements, a batch of them, every file or none.
#include "replacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> bytes_of(std::string_view text)
{
    return {text.begin(), text.end()};
}

std::string contents_of(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The names in a folder, sorted.
std::vector<std::string> names_in(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Each test works in a folder of its own.
class ReplaceFile : public testing::Test {
  protected:
    void SetUp() override
    {
        std::random_device random;
        folder = fs::temp_directory_path() / ("palconv-replace-" + std::to_string(random()));
        ASSERT_TRUE(fs::create_directory(folder));
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
};

TEST_F(ReplaceFile, CreatesAMissingFile)
{
    const fs::path target = folder / "new.bin";
    const std::vector<std::uint8_t> bytes = bytes_of(std::string(5000, 'x') + "end");

    ASSERT_EQ(replace_file(target.c_str(), bytes), replace_outcome::replaced);

    EXPECT_EQ(contents_of(target), std::string(5000, 'x') + "end");
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"new.bin"});
}

TEST_F(ReplaceFile, ReplacesTheOldFileWholeAndKeepsItsPermissions)
{
    const fs::path target = folder / "palettes.bin";
    write_file(target, "the old file, longer than the new one");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::perms before = fs::status(target).permissions();

    ASSERT_EQ(replace_file(target.c_str(), bytes_of("new")), replace_outcome::replaced);

    EXPECT_EQ(contents_of(target), "new");
    EXPECT_EQ(fs::status(target).permissions(), before);
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"palettes.bin"});
}

TEST_F(ReplaceFile, ReplacesWithNothing)
{
    const fs::path target = folder / "palettes.bin";
    write_file(target, "old");

    ASSERT_EQ(replace_file(target.c_str(), {}), replace_outcome::replaced);

    EXPECT_EQ(fs::file_size(target), 0U);
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"palettes.bin"});
}

TEST_F(ReplaceFile, AFolderIsNoFileToReplace)
{
    const fs::path target = folder / "taken";
    ASSERT_TRUE(fs::create_directory(target));
    write_file(target / "inside", "kept");

    EXPECT_EQ(replace_file(target.c_str(), bytes_of("new")), replace_outcome::not_a_file);

    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(contents_of(target / "inside"), "kept");
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"taken"});
}

TEST_F(ReplaceFile, AMissingFolderIsAFailure)
{
    const fs::path target = folder / "no" / "such.bin";

    EXPECT_EQ(replace_file(target.c_str(), bytes_of("new")), replace_outcome::failed);

    EXPECT_TRUE(names_in(folder).empty());
}

TEST_F(ReplaceFile, ANameOfTheLongestLengthIsReplaced)
{
    // The temporary file's name is short, whatever the target's: a name of
    // 250 bytes, near the longest a file system takes, still has room.
    const fs::path target = folder / (std::string(246, 'n') + ".bin");
    write_file(target, "old");

    ASSERT_EQ(replace_file(target.c_str(), bytes_of("new")), replace_outcome::replaced);

    EXPECT_EQ(contents_of(target), "new");
    EXPECT_EQ(names_in(folder).size(), 1U);
}

// Begins replacing each of `paths` and finishes them as one batch, the
// file at paths[i] given the text "new " and i.
std::vector<replace_outcome> replace_batch(const std::vector<fs::path>& paths)
{
    std::vector<replacement> batch;
    std::vector<std::vector<std::uint8_t>> texts;
    batch.reserve(paths.size());
    texts.reserve(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        batch.push_back(begin_replacement(paths[i].c_str()));
        texts.push_back(bytes_of("new " + std::to_string(i)));
    }
    const std::vector<std::span<const std::uint8_t>> bytes(texts.begin(), texts.end());
    finish_replacements(batch, bytes);
    std::vector<replace_outcome> outcomes;
    outcomes.reserve(batch.size());
    for (const replacement& replacing : batch) {
        outcomes.push_back(replacing.outcome);
    }
    return outcomes;
}

TEST_F(ReplaceFile, ABatchReplacesEveryFileInEveryFolder)
{
    ASSERT_TRUE(fs::create_directory(folder / "sub"));
    write_file(folder / "a.bin", "old a");
    write_file(folder / "sub" / "c.bin", "old c");
    const std::vector<fs::path> paths = {folder / "a.bin", folder / "b.bin", folder / "sub" / "c.bin"};

    EXPECT_EQ(replace_batch(paths), std::vector<replace_outcome>(3, replace_outcome::replaced));

    EXPECT_EQ(contents_of(folder / "a.bin"), "new 0");
    EXPECT_EQ(contents_of(folder / "b.bin"), "new 1");
    EXPECT_EQ(contents_of(folder / "sub" / "c.bin"), "new 2");
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"a.bin", "b.bin", "sub"}));
    EXPECT_EQ(names_in(folder / "sub"), std::vector<std::string>{"c.bin"});
}

TEST_F(ReplaceFile, ABatchThatFailsBeforeItsRenamesChangesNoFile)
{
    // The third file's folder is missing: its temporary file cannot be made,
    // after the first two were written.
    write_file(folder / "a.bin", "old a");
    write_file(folder / "d.bin", "old d");
    const std::vector<fs::path> paths = {folder / "a.bin", folder / "b.bin", folder / "no" / "c.bin",
                                         folder / "d.bin"};

    EXPECT_EQ(replace_batch(paths),
              (std::vector<replace_outcome>{replace_outcome::withdrawn, replace_outcome::withdrawn,
                                            replace_outcome::failed, replace_outcome::withdrawn}));

    EXPECT_EQ(contents_of(folder / "a.bin"), "old a");
    EXPECT_EQ(contents_of(folder / "d.bin"), "old d");
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"a.bin", "d.bin"}));
}

TEST_F(ReplaceFile, ABatchWithATargetThatCannotBeReplacedWritesNothing)
{
    ASSERT_TRUE(fs::create_directory(folder / "taken"));
    write_file(folder / "a.bin", "old a");
    const std::vector<fs::path> paths = {folder / "a.bin", folder / "taken", folder / "b.bin"};

    EXPECT_EQ(replace_batch(paths),
              (std::vector<replace_outcome>{replace_outcome::withdrawn, replace_outcome::not_a_file,
                                            replace_outcome::withdrawn}));

    EXPECT_EQ(contents_of(folder / "a.bin"), "old a");
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"a.bin", "taken"}));
}

TEST_F(ReplaceFile, ABatchOfManyFilesInOneFolderHasATemporaryFileForEach)
{
    // More files than a run's first thousand names of temporary files.
    std::vector<fs::path> paths;
    paths.reserve(1100);
    for (int i = 0; i < 1100; ++i) {
        paths.push_back(folder / ("slot-" + std::to_string(i) + ".pal"));
    }

    const std::vector<replace_outcome> outcomes = replace_batch(paths);

    EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), replace_outcome::replaced), 1100);
    EXPECT_EQ(names_in(folder).size(), 1100U);
    EXPECT_EQ(contents_of(folder / "slot-1099.pal"), "new 1099");
}

}  // namespace
