python3 "$(dirname "${BASH_SOURCE[0]}")/../../common_passes/make_database.py" SATEL.DAT
