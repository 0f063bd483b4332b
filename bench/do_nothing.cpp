// SPDX-License-Identifier: GPL-2.0-or-later
// A program that starts and ends at once: the floor under the time of any short run.
int main() { return 0; }
