@echo off
type README.TXT
