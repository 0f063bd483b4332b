# A database of two whole records and a partial third.
head -c 300 "$(dirname "$0")/../../common/SATEL.DAT" > SATEL.DAT
