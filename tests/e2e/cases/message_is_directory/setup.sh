# The message a folder.
mkdir MESSAGE.TXT
