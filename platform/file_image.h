// SPDX-License-Identifier: GPL-2.0-or-later
// A whole file copied into memory of its own at one moment, so that what was read stays as
// it was whatever happens to the file afterwards (FBB's updater rewrites the satellite
// database when new keps arrive).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace platform {

// The bytes, only read once filled; the memory is released once, when the image goes.
struct FileImage {
  FileImage() = default;
  FileImage(FileImage&& other) noexcept;
  FileImage& operator=(FileImage&& other) noexcept;
  ~FileImage();

  std::span<const std::uint8_t> Bytes() const { return {data, size}; }

  const std::uint8_t* data = nullptr;  // nullptr when empty
  std::size_t size = 0;
  void* mapping = nullptr;  // the memory that holds them, and its length
  std::size_t mapped = 0;
};

// What is done with the bytes as they are read, piece by piece, so that work which must look
// at every byte finds each piece still in the cache: it is given every byte read so far (the
// newest piece at its end) and the size the file had when it was opened.
using PieceRead =
    std::function<void(std::span<const std::uint8_t> readSoFar, std::size_t fileSize)>;

// Reads the file at dosPath (see ResolveDosPath), opened for reading only, into image: the
// bytes up to the size the file has when it is opened, or fewer where it ends sooner, with
// onPiece (if any) called after each piece. False, image empty, when it cannot be opened or
// read, is not a regular file, or has size 0 but does not read as empty (a kernel file whose
// size says nothing, or one whose reads fail).
[[nodiscard]] bool ReadFileImage(const std::string& dosPath, FileImage& image,
                                 const PieceRead& onPiece = {});

// What is done with a file's bytes as they come when they are not all kept: given the bytes
// not used yet (those that the last call left, then the newest piece) and the size the file
// had when it was opened, it returns how many of them, from the start, it used. What it
// leaves comes again at the start of the next call; it must leave fewer than kFilePieceSize / 2.
using PieceUse =
    std::function<std::size_t(std::span<const std::uint8_t> unused, std::size_t fileSize)>;

// The size of the pieces that ReadFileImage and ReadFilePieces read.
inline constexpr std::size_t kFilePieceSize = 256 * 1024;

// Reads the file at dosPath as ReadFileImage does, the same bytes with the same failures, but
// through one buffer of kFilePieceSize bytes used again for every piece, so that a file of any size
// costs that much memory; what use leaves unused at the end is dropped. False when the file
// cannot be opened or read, is not a regular file, or use leaves too much.
[[nodiscard]] bool ReadFilePieces(const std::string& dosPath, const PieceUse& use);

// An image of the given bytes, as if read from a file; empty when no memory can be had.
FileImage ImageOfBytes(std::span<const std::uint8_t> bytes);

}  // namespace platform
