head -c 300 "$(dirname "$0")/../../common/SATEL.DAT" > SATEL.DAT
