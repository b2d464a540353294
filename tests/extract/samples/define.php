<?php
define('SITE_NAME', 'My shop');
define ( 'ESCAPED' , 'Don\'t stop' ) ;
define("DOUBLE", "not this one");
