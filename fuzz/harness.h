// SPDX-License-Identifier: GPL-2.0-or-later
// The fuzz targets' shared harness: a scratch folder for their files, and checks that abort.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

// Creates a fresh folder under $TMPDIR (or /tmp) once; it and what it holds are removed when
// the process exits normally.
void CreateScratchFolder();

// Makes the scratch folder the current directory for one input, and the folder the process
// started in current again after it, so that the paths libFuzzer is given keep their sense.
void EnterScratchFolder();
void LeaveScratchFolder();

void WriteFile(const std::string& path, std::string_view bytes);

// The whole file; empty when it is missing.
std::string ReadFile(const std::string& path);

void RemoveFile(const std::string& path);

// When ok is false: prints what failed and aborts, so that libFuzzer keeps the input.
void Require(bool ok, const char* what);

}  // namespace fuzz
