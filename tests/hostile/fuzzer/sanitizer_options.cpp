// What every fuzz target asks of the address sanitizer.

// These about double the number of runs.
extern "C" const char* __asan_default_options() {
  return "detect_stack_use_after_return=0:malloc_context_size=2:quarantine_size_mb=32:"
         "allocator_release_to_os_interval_ms=-1";
}
