// Sanitizer defaults for programs that run the embedded browser. At teardown the browser's
// own library frees with a mismatched delete, and it, fontconfig and D-Bus leave blocks that
// LeakSanitizer reports; none of it is ours, and every other check stays on.
#if defined(ONDRIX_SANITIZER_HOOKS)

extern "C" {

__attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "new_delete_type_mismatch=0";
}

__attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libQt6WebEngineCore.so\n"
         "leak:libfontconfig.so\n"
         "leak:libdbus-1.so\n";
}

}  // extern "C"

#endif
