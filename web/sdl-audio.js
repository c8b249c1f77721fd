// SDL's Web Audio code calls these emscripten helpers by name from its
// inline JavaScript, which the linker cannot see: this keeps them in.
mergeInto(LibraryManager.library, {
  zorvic_sdl_audio__deps: ['$autoResumeAudioContext', '$dynCall'],
  zorvic_sdl_audio: function() {},
});
