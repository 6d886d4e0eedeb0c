"""The test harness: Wine prefixes, paths and windows (winetest), readers of
PE files (pe_libraries, pe_resources), the loopback fixtures the programs
talk to (demo_sites, failing_sites, log_service, timestamp_service, test_pki,
with service_process for the ones run as child processes), small servers of
a test's own (http_servers), a WAV tone (audio) and a client installation
with its sites (session). Tests, the demo and the benchmarks import it from
here; scripts/env.sh and the CTest environment put tests/lib on the import
path."""
