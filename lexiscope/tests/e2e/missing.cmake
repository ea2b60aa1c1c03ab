# Fails with the reason given: the stand-in test for end-to-end tests that cannot run here.
message(FATAL_ERROR "${REASON}")
