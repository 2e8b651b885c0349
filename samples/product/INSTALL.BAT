@echo off
echo.
echo  ACME Star Charts is installed in this directory.
echo  Files: README.TXT  LICENSE.TXT  STARS.DAT  STARS.BAT
echo.
echo Installation complete.>DONE.TXT
pause
