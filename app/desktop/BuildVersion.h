#pragma once

/// This build's name: a hash of the contents of the sources and data that
/// decide how the game plays, made at build time by cmake/BuildVersion.cmake
/// (the same for the desktop and the browser build of the same sources).
/// Replays play only on a build of the name that recorded them.
const char* buildVersion();
