# Read by CTest after the discovered tests: the soak runs for seconds by design.
set_tests_properties(Soak.ThousandsOfRedrawsLeaveNothingBehind PROPERTIES TIMEOUT 60)
