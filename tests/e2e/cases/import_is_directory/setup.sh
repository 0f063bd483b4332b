# The import file a folder.
mkdir MAIL.IN
