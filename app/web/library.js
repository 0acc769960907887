// JavaScript the page's code links in: SDL's Web Audio backend calls
// emscripten's autoResumeAudioContext and dynCall, which are only linked
// when something names them.
mergeInto(LibraryManager.library, {
  ws_sdl_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  ws_sdl_audio_helpers: function () {},
});
