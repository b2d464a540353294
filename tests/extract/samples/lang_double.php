<?php
$lang["title"] = "Welcome";
$lang["quote"] = "Say \"hi\" to $name";
$lang['single'] = 'not this one';
