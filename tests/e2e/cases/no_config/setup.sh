# No KEPSRV.CFG: the default paths, matched without regard to case.
mkdir -p system/sat && cp "$(dirname "$0")/../../common/SATEL.DAT" system/sat/satel.dat
