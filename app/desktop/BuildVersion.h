#pragma once

/// This build's name: a hash of the sources and data that decide how the game
/// plays, made at build time. Replays play only on the build that recorded them.
const char* buildVersion();
